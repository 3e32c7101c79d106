#include "tapekit/checks/Version.h"

#include <QJsonValue>
#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace orvane {
namespace {

std::optional<qint64> integerFrom(const QString& text)
{
    // toLongLong() alone would put up with surrounding white space.
    static const QRegularExpression integer("\\A[+-]?[0-9]+\\z");
    bool fits = false;
    const qint64 number = text.toLongLong(&fits);
    return fits && integer.match(text).hasMatch() ? std::optional(number) : std::nullopt;
}

bool startsWithDigit(QStringView text)
{
    return !text.isEmpty() && text.front() >= u'0' && text.front() <= u'9';
}

/// Cuts the leading digits off `text` and returns them without their leading zeros.
QStringView takeNumber(QStringView& text)
{
    while (text.startsWith(u'0'))
        text = text.mid(1);
    qsizetype length = 0;
    while (startsWithDigit(text.mid(length)))
        ++length;
    const QStringView number = text.left(length);
    text = text.mid(length);
    return number;
}

/// Runs of digits compare by value, whatever their length; all else by character code.
std::weak_ordering compareNumerically(QStringView left, QStringView right)
{
    while (!left.isEmpty() && !right.isEmpty()) {
        if (startsWithDigit(left) && startsWithDigit(right)) {
            const QStringView ours = takeNumber(left);
            const QStringView theirs = takeNumber(right);
            if (ours.size() != theirs.size())
                return ours.size() <=> theirs.size();
            if (ours != theirs)
                return ours.compare(theirs) <=> 0;
            continue;
        }
        if (left.front() != right.front())
            return left.front().unicode() <=> right.front().unicode();
        left = left.mid(1);
        right = right.mid(1);
    }
    return left.size() <=> right.size();
}

} // namespace

Version::Version(QString value)
    : m_value(std::move(value))
{}

tl::expected<Version, Version::Error> Version::fromString(const QString& value)
{
    for (const QString& number : value.split(u'.')) {
        if (!integerFrom(number))
            return tl::unexpected(Error::invalidString);
    }
    return Version(value);
}

tl::expected<Version, Version::Error> Version::fromJson(const QJsonValue& value)
{
    return fromString(value.toString());
}

Version Version::literal(QString value)
{
    return Version(std::move(value));
}

qint64 Version::numberOfIntegers() const
{
    return m_value.count(u'.') + 1;
}

bool Version::isMajorVersion(qint64 major) const
{
    return majorNumber() == major;
}

bool Version::isMajorVersionLessThan(qint64 major) const
{
    return majorNumber() < major;
}

bool Version::updateRequired(qint64 oldestFuseMajorVersion) const
{
    return isMajorVersionLessThan(oldestFuseMajorVersion);
}

std::weak_ordering Version::operator<=>(const Version& other) const
{
    const qint64 surplus = numberOfIntegers() - other.numberOfIntegers();
    const QString zero = ".0";
    const QString left = m_value + zero.repeated(-surplus);
    const QString right = other.m_value + zero.repeated(surplus);
    return compareNumerically(left, right);
}

bool Version::operator==(const Version& other) const
{
    return std::is_eq(*this <=> other);
}

qint64 Version::majorNumber() const
{
    return integerFrom(m_value.split(u'.', Qt::SkipEmptyParts).value(0)).value_or(0);
}

std::optional<Version> versionIfValid(const QString& value)
{
    const auto version = Version::fromString(value);
    return version ? std::optional(*version) : std::nullopt;
}

} // namespace orvane
