#include "tapekit/base/QVTLTODriveCommand.h"

#include <algorithm>
#include <array>

namespace orvane {
namespace {

using Command = QVTLTODriveCommand;
using State = QVTLTODriveState;

struct CommandTraits {
    Command command;
    const char* name;
    State active;
    State finished;
};

constexpr std::array<CommandTraits, 12> kTraits{{
    {Command::Mount, "Mount", State::Mounting, State::Mounted},
    // A fresh volume is stamped and mounted next; the drive stays taken until then.
    {Command::Format, "Format", State::Formatting, State::Formatting},
    {Command::SetSyncType, "Set Sync type", State::Undetermined, State::Undetermined},
    {Command::EnableEject, "Enable Eject", State::Undetermined, State::Undetermined},
    {Command::Recover, "Recover", State::Recovering, State::NotMounted},
    {Command::Unmount, "Unmount", State::Unmounting, State::NotMounted},
    {Command::Load, "Load", State::Loading, State::NotMounted},
    {Command::Unload, "Unload", State::Unloading, State::NotLoaded},
    {Command::Rename, "Rename", State::Undetermined, State::Mounted},
    {Command::OpenLibrary, "Open Library", State::Undetermined, State::Undetermined},
    {Command::RequestDeviceList, "Request Device List", State::Undetermined, State::Undetermined},
    {Command::TestError, "Test Error", State::Undetermined, State::Undetermined},
}};

const CommandTraits& traitsOf(Command command)
{
    const auto found = std::ranges::find(kTraits, command, &CommandTraits::command);
    return found != kTraits.end() ? *found : kTraits.front();
}

} // namespace

QString stringForDriveCommand(QVTLTODriveCommand command)
{
    return traitsOf(command).name;
}

QVTLTODriveState activeDriveStateForCommand(QVTLTODriveCommand command)
{
    return traitsOf(command).active;
}

QVTLTODriveState finishedDriveStateForCommand(QVTLTODriveCommand command)
{
    return traitsOf(command).finished;
}

} // namespace orvane
