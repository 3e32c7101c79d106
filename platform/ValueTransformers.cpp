#include "platform/ValueTransformers.h"

#include "platform/Numbers.h"
#include "platform/Text.h"
#include "platform/Volumes.h"

#include <QLocale>

#include <array>
#include <charconv>
#include <cmath>

namespace orvane {

namespace {

struct Unit {
    double size;
    const char* text;
};

constexpr Unit kSpeedUnits[] = {
    {1e12, QT_TRANSLATE_NOOP("QVITransferSpeedToStringValueTransformer", "%1 TB/s")},
    {1e9, QT_TRANSLATE_NOOP("QVITransferSpeedToStringValueTransformer", "%1 GB/s")},
    {1e6, QT_TRANSLATE_NOOP("QVITransferSpeedToStringValueTransformer", "%1 MB/s")},
    {1e3, QT_TRANSLATE_NOOP("QVITransferSpeedToStringValueTransformer", "%1 KB/s")},
};

constexpr Unit kSizeUnits[] = {
    {1e12, QT_TRANSLATE_NOOP("QVIDiskSpaceToStringValueTransformer", "%1 TB")},
    {1e9, QT_TRANSLATE_NOOP("QVIDiskSpaceToStringValueTransformer", "%1 GB")},
    {1e6, QT_TRANSLATE_NOOP("QVIDiskSpaceToStringValueTransformer", "%1 MB")},
    {1e3, QT_TRANSLATE_NOOP("QVIDiskSpaceToStringValueTransformer", "%1 KB")},
};

/// At most one decimal, with the locale's decimal point and no digit grouping. A half goes to the
/// even digit, so 1.25 hours is "1.2 hours", as number formatters have it by default.
QString formatted(double number)
{
    std::array<char, 400> digits{};
    const auto end =
        std::to_chars(digits.begin(), digits.end(), number, std::chars_format::fixed, 1);
    QString text = QString::fromLatin1(digits.data(), end.ptr - digits.data());
    if (text.endsWith(".0"))
        text.chop(2);
    return text.replace('.', QLocale().decimalPoint());
}

} // namespace

QString QVITimeToStringValueTransformer::transformedValue(double seconds)
{
    constexpr std::uint64_t minute = 60;
    constexpr std::uint64_t hour = 60 * minute;

    const auto whole = clampedTo<std::uint64_t>(seconds);
    if (whole < minute)
        return tr("Less than a minute");
    if (whole < hour)
        return (whole < 2 * minute ? tr("%1 minute") : tr("%1 minutes")).arg(whole / minute);
    return (whole == hour ? tr("%1 hour") : tr("%1 hours")).arg(formatted(double(whole) / hour));
}

QString QVITransferSpeedToStringValueTransformer::transformedValue(double bytesPerSecond)
{
    const auto whole = clampedTo<qint64>(bytesPerSecond);
    for (const Unit& unit : kSpeedUnits) {
        if (const double count = double(whole) / unit.size; std::abs(count) >= 1)
            return tr(unit.text).arg(formatted(count));
    }
    return tr("%1 B/s").arg(whole);
}

QString QVIDiskSpaceToStringValueTransformer::transformedValue(std::uint64_t bytes)
{
    if (bytes == kUnknownSize)
        return tr("Unknown");
    // Single precision makes 999,999,999,999 bytes "1 TB" rather than "1000 GB".
    for (const Unit& unit : kSizeUnits) {
        if (const float count = float(bytes) / float(unit.size); count >= 1)
            return tr(unit.text).arg(formatted(count));
    }
    return tr("%1 Bytes").arg(bytes);
}

QString QVIDateToStringWithTimeValueTransformer::transformedValue(const QDateTime& date)
{
    return date.toLocalTime().toString("yyyy-MM-dd 'at' HH.mm.ss");
}

QString QVIPushConnectCodeToStringValueTransformer::transformedValue(const QVariant& code,
                                                                     const QString& color)
{
    const QString text = code.toString();
    if (text.isEmpty() || (code.typeId() == QMetaType::QString && integerValue(text) == 0))
        return {};
    return QString("<div align='center' style='font-size:20px; letter-spacing:4px; color:%1'>"
                   "%2</div>")
        .arg(color, text.toHtmlEscaped());
}

} // namespace orvane
