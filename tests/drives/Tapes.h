#pragma once

#include "platform/Files.h"
#include "platform/MountTable.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tests/support/drives/DriveRig.h"

// What the tests of the drive manager share.

namespace orvane::test {

using State = QVTLTODriveState;
using testing::ElementsAre;
using testing::IsEmpty;

inline const QString kTape = "SIM001L8";
inline const QString kOtherTape = "SIM002L8";

inline sim::LibraryDescription blankTape()
{
    return sim::LibraryDescription::singleDrive({.barcode = kTape});
}

inline sim::LibraryDescription formattedTape()
{
    return sim::LibraryDescription::singleDrive({.barcode = kTape, .volumeName = "Day 1"});
}

/// One formatted tape in the drive, and a blank one in the second slot.
inline sim::LibraryDescription autoloader()
{
    return {.drives = {{.changer = sim::ChangerDescription{}}},
            .cartridges = {{.barcode = kTape, .place = sim::inDrive(), .volumeName = "Day 1"},
                           {.barcode = kOtherTape, .place = sim::inSlot(1)}}};
}

inline std::string catalogOf(const QVTLTODrivePtr& drive)
{
    return QVLCatalogManager::catalogPathForTape(drive->name(), drive->barcode());
}

inline testing::AssertionResult failedWith(const auto& result, DriveErrorCode code)
{
    if (result)
        return testing::AssertionFailure() << "it succeeded";
    if (!result.error().is(kQVTLTOKitErrorDomainName, static_cast<int>(code)))
        return testing::AssertionFailure() << result.error().toString().toStdString();
    return testing::AssertionSuccess();
}

/// Runs one of the manager's synchronous operations.
template <typename Function>
auto offMain(Function function)
{
    decltype(function()) result;
    runOffMainThread([&] { result = function(); });
    return result;
}

/// Keeps the states that a drive announces from now on.
class StateSpy : public QObject {
public:
    explicit StateSpy(const QVTLTODrivePtr& drive)
    {
        serveMainQueue();
        connect(drive.get(), &QVTLTODrive::stateChanged, this,
                [this](State state) { m_states.push_back(state); });
    }

    std::vector<State> take()
    {
        serveMainQueue();
        return std::exchange(m_states, {});
    }

    static void serveMainQueue()
    {
        // Nothing fails here: what counts is that the main thread came round to it.
        std::ignore = awaitResult<void>(
            [](Completion<> done) { runOnMain([done = std::move(done)] { done({}); }); });
    }

private:
    std::vector<State> m_states;
};

} // namespace orvane::test
