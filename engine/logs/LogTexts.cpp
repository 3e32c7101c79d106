#include "engine/logs/LogTexts.h"

#include "platform/Host.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "tapekit/content/NameComparison.h"

#include <QChar>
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

constexpr std::size_t utf8SequenceLength(unsigned char leadByte)
{
    if (leadByte < 0xC0)
        return 1;
    if (leadByte < 0xE0)
        return 2;
    return leadByte < 0xF0 ? 3 : 4;
}

/// Of a character that is valid UTF-8.
char32_t codePointOf(std::string_view character)
{
    const auto byte = [&](std::size_t index) {
        return static_cast<char32_t>(static_cast<unsigned char>(character[index]));
    };
    if (character.size() == 1)
        return byte(0);
    char32_t codePoint = byte(0) & (0x7F >> character.size());
    for (std::size_t index = 1; index < character.size(); ++index)
        codePoint = (codePoint << 6) | (byte(index) & 0x3F);
    return codePoint;
}

/// Characters that some readers take for the end of a line (the controls, among them NEL, and the
/// line and paragraph separators), and the format characters, which show as nothing or change how
/// what follows them shows: the marks and embeddings of direction, the joiners and spaces of no
/// width, the soft hyphen, the byte order mark, the tags and the annotation marks among them.
bool isControlOrFormat(char32_t codePoint)
{
    switch (QChar::category(codePoint)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return false;
    }
}

QByteArray escapedBytes(std::string_view bytes)
{
    QByteArray escaped;
    for (const char byte : bytes)
        escaped += "\\x" + QByteArray(1, byte).toHex().toUpper();
    return escaped;
}

} // namespace

QString nameTakenText(std::string_view ownPath, std::string_view holderPath)
{
    const QString text = printableName(holderPath) + " took it";
    const std::string own = lastPathComponent(ownPath);
    const std::string holder = lastPathComponent(holderPath);
    if (own == holder || composedName(own) != composedName(holder))
        return text;
    return composedName(holder) == holder
               ? text + "; its name has its accents composed"
               : text + "; its name has its accents as separate characters";
}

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
    for (std::size_t index = 0; index < name.size();) {
        const auto byte = static_cast<unsigned char>(name[index]);
        const std::size_t length = isUtf8 ? utf8SequenceLength(byte) : 1;
        const std::string_view character = name.substr(index, length);
        index += length;
        if (byte == '\\')
            printable += "\\\\";
        else if (byte < ' ' || byte == 0x7F || (byte > '~' && !isUtf8)
                 || isControlOrFormat(codePointOf(character)))
            printable += escapedBytes(character);
        else
            printable.append(character.data(), std::ssize(character));
    }
    return QString::fromUtf8(printable);
}

} // namespace orvane
