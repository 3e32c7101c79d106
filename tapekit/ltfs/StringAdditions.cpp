#include "tapekit/ltfs/StringAdditions.h"

#include <QStringList>

#include <algorithm>

namespace orvane {
namespace {

QStringView trimmedOf(QStringView text, bool (*unwanted)(QChar))
{
    while (!text.isEmpty() && unwanted(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && unwanted(text.back()))
        text.chop(1);
    return text;
}

bool isPunctuation(QChar c)
{
    return c.isPunct();
}

bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isDottedNumber(const QString& text)
{
    return !text.isEmpty()
           && std::ranges::all_of(text, [](QChar c) { return c.isDigit() || c == u'.'; });
}

} // namespace

QString qvl_stringByRemovingDigits(QString text)
{
    text.removeIf([](QChar c) { return c.isDigit(); });
    return text;
}

QString qvl_trimmedValue(const QString& text)
{
    return trimmedOf(trimmedOf(text, isPunctuation), isBlank).toString();
}

std::optional<QString> relativePathToPath(const QString& path, const QString& base)
{
    if (base.isEmpty() || !path.startsWith(base))
        return std::nullopt;
    return path.mid(base.size());
}

QString stringByRemovingPathComponentsIncludingComponent(const QString& path,
                                                         const QString& component)
{
    QStringList components = path.split(u'/', Qt::SkipEmptyParts);
    if (path.startsWith(u'/'))
        components.prepend("/");

    const qsizetype index = components.indexOf(component);
    if (index < 0)
        return path;
    const QStringList rest = components.mid(index + 1);
    return rest.isEmpty() ? QString() : "/" + rest.join(u'/');
}

bool qvl_versionEqualOrGreaterThan(const QString& version, const QString& other)
{
    if (!isDottedNumber(version) || !isDottedNumber(other))
        return false;

    const QStringList ours = version.split(u'.');
    const QStringList theirs = other.split(u'.');
    for (qsizetype i = 0; i < std::max(ours.size(), theirs.size()); ++i) {
        const qint64 left = ours.value(i).toLongLong();
        const qint64 right = theirs.value(i).toLongLong();
        if (left != right)
            return left > right;
    }
    return version == other;
}

QVariantMap dictionaryContainingLTFSDeviceInformation(const QString& line)
{
    QVariantMap pairs;
    for (const QString& pair : line.split(u',')) {
        const QStringList sides = pair.split(u'=');
        if (sides.size() == 2)
            pairs.insert(sides[0].trimmed(), sides[1].trimmed());
    }
    return pairs;
}

} // namespace orvane
