#include "tapekit/ltfs/QVTLTOCommandOutputLine.h"

#include "tapekit/ltfs/LTFSErrors.h"

#include <QRegularExpression>

namespace orvane {
namespace {

constexpr auto kStartLineID = "14000I";

struct Driver {
    QString vendor;
    QString version;
};

std::optional<Driver> driverFromLine(const QVTLTOCommandOutputLine& line)
{
    if (line.printID != kStartLineID)
        return std::nullopt;

    for (const auto& [vendor, pattern] : {
             std::pair(kQVTLTODriveVendorIBM, kQVLDriveCommandLTFSVersionPatternStringForIBM),
             std::pair(kQVTLTODriveVendorHP, kQVLDriveCommandLTFSVersionPatternStringForHP),
             std::pair(kQVTLTODriveVendorQuantum,
                       kQVLDriveCommandLTFSVersionPatternStringForQuantum),
         }) {
        const QString version =
            line.stringFromHumanReadableDescriptionToStringUsingRegexPattern(pattern);
        if (!version.isEmpty())
            return Driver{vendor, version};
    }
    return std::nullopt;
}

} // namespace

QString QVTLTOStringFromQVTLTOCommandOutputLineType(QVTLTOCommandOutputLineType type)
{
    switch (type) {
    case QVTLTOCommandOutputLineType::Info: return "INFO";
    case QVTLTOCommandOutputLineType::Error: return "ERROR";
    }
    return {};
}

std::optional<QVTLTOCommandOutputLine> QVTLTOCommandOutputLine::fromLine(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;

    static const QRegularExpression message("^(?:([0-9a-fA-F]+) )?LTFS([0-9A-Z]+) (.*)$");
    const QRegularExpressionMatch match = message.match(text);
    if (!match.hasMatch())
        return QVTLTOCommandOutputLine{.humanReadableDescription = text};

    const QString printID = match.captured(2);
    return QVTLTOCommandOutputLine{
        .type = printID.endsWith(u'E') ? QVTLTOCommandOutputLineType::Error
                                       : QVTLTOCommandOutputLineType::Info,
        .code = match.captured(1).toLongLong(nullptr, 16),
        .printID = printID,
        .humanReadableDescription = match.captured(3),
    };
}

QString QVTLTOCommandOutputLine::description() const
{
    return QString("<QVTLTOCommandOutputLine %1 %2: code: %3, description: %4>")
        .arg(QVTLTOStringFromQVTLTOCommandOutputLineType(type), printID, QString::number(code),
             humanReadableDescription);
}

QString QVTLTOCommandOutputLine::stringFromHumanReadableDescriptionToStringUsingRegexPattern(
    const QString& pattern) const
{
    const QRegularExpression expression(pattern);
    return expression.isValid() ? expression.match(humanReadableDescription).captured(1)
                                : QString();
}

QString deviceListStringFromLine(const QVTLTOCommandOutputLine& line)
{
    return line.stringFromHumanReadableDescriptionToStringUsingRegexPattern(
        kQVLDriveCommandLTFSDeviceListPattern);
}

std::optional<Error> errorFromLine(const QVTLTOCommandOutputLine& line, const QString& description)
{
    return line.isError() ? errorForCommandOutput(line.printID, description) : std::nullopt;
}

std::optional<QString> driverVendorFromLine(const QVTLTOCommandOutputLine& line)
{
    const auto driver = driverFromLine(line);
    return driver ? std::optional(driver->vendor) : std::nullopt;
}

std::optional<QString> driverVersionFromLine(const QVTLTOCommandOutputLine& line)
{
    const auto driver = driverFromLine(line);
    return driver ? std::optional(driver->version) : std::nullopt;
}

} // namespace orvane
