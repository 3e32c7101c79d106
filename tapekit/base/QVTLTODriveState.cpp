#include "tapekit/base/QVTLTODriveState.h"

#include <array>

namespace orvane {
namespace {

constexpr bool yes = true;
constexpr bool no = false;

// clang-format off
constexpr std::array<DriveStateTraits, 15> kTraits{{
    // name               idle tape mounted polled cleared
    {"Undetermined",      yes, no,  no,     yes,   yes},
    {"Not Loaded",        yes, no,  no,     yes,   yes},
    {"Busy",              no,  yes, no,     yes,   no},
    {"Loading",           no,  yes, no,     yes,   no},
    {"Unloading",         no,  no,  no,     yes,   no},
    {"Unformatted",       yes, yes, no,     yes,   no},
    {"Not Mounted",       yes, yes, no,     yes,   no},
    {"Mounting",          no,  yes, no,     no,    no},
    {"Unmounting",        no,  yes, no,     no,    no},
    {"Formatting",        no,  yes, no,     no,    no},
    {"Recovering",        no,  yes, no,     no,    no},
    {"Indexing",          no,  yes, yes,    no,    no},
    {"Cataloging",        no,  yes, yes,    no,    no},
    {"Creating Manifest", no,  yes, yes,    no,    no},
    {"Mounted",           yes, yes, yes,    no,    no},
}};
// clang-format on

} // namespace

const DriveStateTraits& traitsOfDriveState(QVTLTODriveState state)
{
    const auto index = static_cast<std::size_t>(state);
    return index < kTraits.size() ? kTraits[index] : kTraits.front();
}

QString stringForDriveState(QVTLTODriveState state)
{
    return traitsOfDriveState(state).name;
}

} // namespace orvane
