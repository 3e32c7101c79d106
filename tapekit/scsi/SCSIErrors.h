#pragma once

#include "platform/Error.h"
#include "platform/ScsiTransport.h"

#include <QString>

namespace orvane {

inline const QString kSCSILibErrorDomainName = QStringLiteral("nl.morrowgate.SCSILib.ErrorDomain");

/// The codes of that domain. A failed system call has its errno, negated, as the code.
enum class SCSIErrorCode {
    LogPageNotFound = -1,
    BadValue = 0, ///< An argument or an answer did not pass a check.
    SerialNumberNotFound = 1,
    CommandError = 2,
    TapeNotLoaded = 4,
    TapeNotUnloaded = 5,
    NoDeckAttributes = 6,
    CheckCondition = 7,
    MoveMedium = 8,
    ReadElement = 9,
    BadCDB = 11,
    AppearanceTest = 12,
    WriteAttributes = 13,
    Cancelled = 14,
    UnknownDevice = 15,
    NoAttributeIdentifier = 16,
    NoCalibration = 17,
};

/// The description is the text, followed by the code in decimal and hexadecimal unless that is 0.
Error errorWithCode(SCSIErrorCode code, const QString& text);
Error errorWithCode(int code, const QString& text);
Error errorWithName(const QString& name, int code);

/// A failure of the transport as an error of this domain, led by the name of the step.
Error errorFromTransport(const QString& step, const Error& cause);
Error errorFromSenseData(const ScsiSense& sense, bool verbose = false);

Error commandErrorWithMessage(const QString& message);
Error moveMediumCommandErrorWithMessage(const QString& message);
Error readElementCommandErrorWithMessage(const QString& message);
Error testCommandErrorWithMessage(const QString& message);
Error writeMAMAttributesCommandErrorWithMessage(const QString& message);

} // namespace orvane
