#pragma once

#include "platform/Error.h"
#include "tapekit/base/QVTLTODriveCommand.h"

// What everyone needs who runs a drive command for the user.

namespace orvane {

class QVTLTODrive;
struct QVTLTOCommandOutputLine;

QVariantMap mountArgumentsForDrive(const QVTLTODrive& drive);

/// Sends a tool's line to the console as the tool printed it, less its line end, unless it is
/// blank. Returns what it sent.
QString logOutputLine(const QVTLTOCommandOutputLine& line);
void logOutputWithoutDrive(QVTLTODriveCommand command);

/// Makes "Mount attempt failed" out of a tool's failure that says nothing more; `attempt` is the
/// first word. Any other error comes back as it is.
Error namingAttempt(Error error, const QString& attempt);

/// What the button between "Cancel" and "Contact Support..." does for an error.
enum class Remedy { none, retry, repair, format, readAboutDeepRecovery };

Remedy remedyForError(const Error& error);

} // namespace orvane
