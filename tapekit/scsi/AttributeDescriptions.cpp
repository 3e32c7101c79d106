#include "tapekit/scsi/AttributeDescriptions.h"

#include "tapekit/scsi/BigEndian.h"
#include "tapekit/scsi/LogPageTitles.h"
#include "tapekit/scsi/MAMAttributes.h"
#include "tapekit/scsi/SCSIDeviceInfo.h"

#include <algorithm>

namespace orvane {
namespace {

QString plainText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return '<' + QString::fromLatin1(value.toByteArray().toHex()) + '>';
    return value.isValid() ? value.toString() : "(null)";
}

QString valueText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return '"' + value.toString() + '"';
    const QByteArray bytes =
        value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
    const qsizetype size = bytes.size();
    if (size != 1 && size != 2 && size != 4 && size != 8)
        return plainText(value);
    return QString::number(static_cast<qint64>(bigEndianAt(bytes, 0, size))) + " ("
           + plainText(value) + ')';
}

QString label(const QString& key)
{
    return key + QString::asprintf(" (%04xh)", key.toInt());
}

QStringList orderedLines(const QVariantMap& values, int page)
{
    QStringList keys = values.keys();
    std::ranges::stable_sort(keys, {}, [](const QString& key) { return key.toInt(); });
    QStringList lines;
    for (const QString& key : keys) {
        lines << label(key) + ": " + valueText(values[key]);
        if (page > 0)
            lines.last() += " (" + getLogSense_Title(page, key.toInt()) + ')';
    }
    return lines;
}

} // namespace

QString orderedASCIIDescription(const QVariantMap& attributes)
{
    return orderedLines(attributes, 0).join('\n');
}

QString orderedDescription(const QVariantMap& parameters, int page)
{
    QStringList lines = orderedLines(parameters, page);
    if (page > 0)
        lines.prepend(QString("LogSense Page %1\n").arg(page));
    return (lines << "\n").join('\n');
}

QString selectedAttributesDescription(const QVariantMap& attributes)
{
    QStringList lines;
    for (const int identifier : attributeIDs) {
        const QString key = numberKey(identifier);
        lines << label(key) + ' ' + getNameForAttribute(identifier) + ": "
                     + plainText(attributes.value(key));
    }
    return lines.join('\n');
}

} // namespace orvane
