#pragma once

#include "platform/Error.h"

#include <optional>

namespace orvane {

enum class QVTLTOCommandOutputLineType { Info = 1, Error = 2 };

QString QVTLTOStringFromQVTLTOCommandOutputLineType(QVTLTOCommandOutputLineType type);

inline const QString kQVLDriveCommandLTFSDeviceListPattern = "(Device Name =)";
inline const QString kQVLDriveCommandLTFSVersionPatternStringForIBM =
    ".*LTFS version (([0-9]{1,2}[.]?)+)";
inline const QString kQVLDriveCommandLTFSVersionPatternStringForHP =
    ".*HPE.*version (([0-9]{1,2}[.]?)+)";
inline const QString kQVLDriveCommandLTFSVersionPatternStringForQuantum =
    ".*QUANTUM.*version (([0-9]{1,2}[.]?)+)";

inline const QString kQVTLTODriveVendorIBM = "IBM";
inline const QString kQVTLTODriveVendorHP = "HP";
inline const QString kQVTLTODriveVendorQuantum = "QUANTUM";

/// One line that an LTFS tool printed, such as "593c LTFS11031I Volume mounted".
struct QVTLTOCommandOutputLine {
    QVTLTOCommandOutputLineType type = QVTLTOCommandOutputLineType::Info;
    qint64 code = 0;                  ///< The hexadecimal number in front, or 0.
    QString printID;                  ///< "11031I"; empty when the line is no LTFS message.
    QString humanReadableDescription; ///< The message's text, or else the whole line.

    /// Nothing for an empty text.
    static std::optional<QVTLTOCommandOutputLine> fromLine(const QString& text);

    bool isError() const { return type == QVTLTOCommandOutputLineType::Error; }
    QString description() const;

    /// The pattern's first capture in the message's text; empty when there is none.
    QString
    stringFromHumanReadableDescriptionToStringUsingRegexPattern(const QString& pattern) const;

    bool operator==(const QVTLTOCommandOutputLine&) const = default;
};

/// Not empty for a line of the device list.
QString deviceListStringFromLine(const QVTLTOCommandOutputLine& line);

/// The error for an error line that we know. `description` names what was attempted.
std::optional<Error> errorFromLine(const QVTLTOCommandOutputLine& line, const QString& description);

// What the first line of a tool says about its implementation.
std::optional<QString> driverVendorFromLine(const QVTLTOCommandOutputLine& line);
std::optional<QString> driverVersionFromLine(const QVTLTOCommandOutputLine& line);

} // namespace orvane

Q_DECLARE_METATYPE(orvane::QVTLTOCommandOutputLine)
