#include "engine/logs/LogTexts.h"

#include "platform/Host.h"
#include "platform/Text.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace orvane {

namespace {

struct SizeUnit {
    const char* name;
    int decimals;
};

constexpr std::array<SizeUnit, 6> kSizeUnits{
    {{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};

} // namespace

QString hostAndUserText()
{
    return QString("%1 (%2)").arg(host::hostName(), host::fullUserName());
}

QString shortDateAndMediumTimeText(const QDateTime& date)
{
    // Qt has no medium style: its short time lacks the seconds.
    const QLocale locale;
    QString format = locale.dateTimeFormat(QLocale::ShortFormat);
    if (const qsizetype minutes = format.indexOf("mm"); minutes > 0 && !format.contains("ss"))
        format.insert(minutes + 2, format[minutes - 1] + QString("ss"));
    return locale.toString(date.toLocalTime(), format);
}

QString fileSizeText(std::uint64_t bytes)
{
    if (bytes == 0)
        return "Zero KB";
    if (bytes < 1000)
        return QString::number(bytes) + (bytes == 1 ? " byte" : " bytes");

    auto value = static_cast<double>(bytes);
    for (const auto& [name, decimals] : kSizeUnits) {
        value /= 1000;
        const double scale = std::pow(10, decimals);
        if (const double rounded = std::round(value * scale) / scale; rounded < 1000)
            return QLocale().toString(rounded) + ' ' + name;
    }
    return {};
}

QString textOrDash(const QVariantMap& info, const QString& key)
{
    const QString text = info.value(key).toString();
    return text.isEmpty() ? "-" : text;
}

QString printableName(std::string_view name)
{
    const bool isUtf8 = isValidUtf8(name);
    QByteArray printable;
    printable.reserve(std::ssize(name));
    for (const char character : name) {
        const auto byte = static_cast<unsigned char>(character);
        if (character == '\\')
            printable += "\\\\";
        else if (byte < ' ' || byte == 0x7F || (byte > '~' && !isUtf8))
            printable += "\\x" + QByteArray(1, character).toHex().toUpper();
        else
            printable += character;
    }
    return QString::fromUtf8(printable);
}

} // namespace orvane
