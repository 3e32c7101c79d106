#pragma once

#include "platform/ChildProcess.h"
#include "tapekit/base/QVTLTODriveCommand.h"

namespace orvane {

/// What a tool is run for.
struct LTFSCommandLine {
    QVTLTODriveCommand command = QVTLTODriveCommand::RequestDeviceList;
    QString device{};
    std::string mountPoint{};
    QVariantMap arguments{}; ///< Under the keys of LTFSArguments.h.

    /// The process to start, without what FUSE would refuse. Nothing for a command without a tool.
    std::optional<Command> taskForCommand() const;

    /// The words that the arguments stand for.
    QStringList extraArgumentsForCommand() const;

    /// Whether this is an ltfs that serves its volume itself instead of leaving that to a daemon.
    bool servesVolumeInForeground() const;
};

} // namespace orvane
