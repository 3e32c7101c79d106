#pragma once

#include "tapekit/base/DriveErrors.h"

#include <memory>
#include <optional>

// The errors behind the message numbers of the LTFS tools. The number is the error's code.

namespace orvane {

class QVTLTODrive;

inline constexpr int kLTFSTapeNotFormattedCode = 17168;

/// What a known message number means.
enum class LTFSProblem {
    MountFailed,
    Inconsistent,
    NoTape,
    FormatFailed,
    NeedsDeepRecovery,
    NotFormatted
};

std::optional<LTFSProblem> problemForCode(qint64 code);

/// The tools print lines that end in E on good days too; only the numbers we know count.
bool unknownErrorCode(qint64 code);

/// The error for a message identifier such as "17168E". `description` names what was attempted.
std::optional<Error> errorForCommandOutput(const QString& printID, const QString& description);

/// Nothing for the few messages that merely lead up to another error.
std::optional<Error> errorForCode(int code, const QString& message);

/// Posts kQVLNotificationLTFSCommandError when the identifier stands for an error.
void sendNotificationOnFatalErrorForLine(const QString& printID,
                                         const std::shared_ptr<QVTLTODrive>& drive);

} // namespace orvane
