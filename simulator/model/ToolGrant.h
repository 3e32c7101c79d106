#pragma once

#include "simulator/model/Faults.h"
#include "simulator/model/LibraryDescription.h"

#include <QStringList>

#include <cerrno>

namespace orvane::sim {

/// What an LTFS tool tells the simulator when it starts.
struct ToolRequest {
    Tool tool = Tool::Mount;
    int pid = 0;
    QStringList arguments{};
    std::optional<QString> node{}; ///< A mount without one gets the first drive of the list.
};

struct ListedDrive {
    QString node{};
    QString address{}; ///< Host, channel, target and LUN, with dots between them.
    DriveDescription drive{};
};

/// The simulator's answer. The tool holds the drive until its connection closes.
struct ToolGrant {
    int openError = ENODEV; ///< 0 when the tool has the drive.
    QString node{};
    std::optional<CartridgeDescription> cartridge{};
    std::optional<ToolFault> fault{};
    std::vector<ListedDrive> deviceList{};
    qint64 ticket = 0; ///< See MediumControls::ticket.
};

} // namespace orvane::sim
