#include "tapekit/checks/Version.h"

#include "platform/NumericOrder.h"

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
    return compareNumerically(left.toStdString(), right.toStdString());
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
