#pragma once

#include "tapekit/base/QVTLTODriveCommand.h"
#include "tapekit/drives/QVTLTODrive.h"

namespace orvane {

/// One report of a drive command: a progress line, an error, or the command's end. It has a value
/// or an error, never both.
struct QVLDriveEvent {
    QVTLTODrivePtr drive;
    QVTLTODriveCommand command{};
    std::optional<QString> value;
    std::optional<Error> error;

    QString description() const;
};

} // namespace orvane
