#pragma once

#include "tapekit/drives/QVTLTODriveManager.h"
#include "tests/support/SimulatedLibrary.h"
#include "tests/support/Testing.h"

#include <stdexcept>

namespace orvane::test {

// These serve the event loop while they wait, and throw, which fails the test, when the wait is
// in vain. They also suit a manager that the test does not own.

/// Calls `start` with a completion, and returns what that is given.
template <typename T = void>
Result<T> awaitResult(const std::function<void(Completion<T>)>& start)
{
    const auto answer = std::make_shared<std::optional<Result<T>>>();
    start([answer](Result<T> result) {
        EXPECT_FALSE(answer->has_value()) << "completed twice";
        *answer = std::move(result);
    });
    if (!waitUntil([&] { return answer->has_value(); }))
        throw std::runtime_error("the request never completed");
    return **answer;
}

/// The manager's drive for the simulator's drive `number`, once it is listed.
QVTLTODrivePtr waitForDrive(const QVTLTODriveManager& manager, const SimulatedLibrary& library,
                            int number = 0);

void waitForState(const QVTLTODrivePtr& drive, QVTLTODriveState state);

/// A simulated library with a drive manager that monitors it, on the main thread. It makes the
/// clock run ten times as fast, so that polls come quickly. A test that mounts begins with
/// REQUIRE_FUSE().
///
///     DriveRig rig(sim::LibraryDescription::singleDrive({.barcode = "SIM001L8", .volumeName = "Day
///     1"})); const QVTLTODrivePtr drive = rig.mountedDrive(); writeFile(drive->mountPath() +
///     "/clip.mov", "frames"); EXPECT_TRUE(succeeded(rig.unmount(drive)));
class DriveRig {
public:
    /// `configure` may set the manager's blocks before it starts monitoring.
    explicit DriveRig(
        const sim::LibraryDescription& description = sim::LibraryDescription::standard(),
        const std::function<void(QVTLTODriveManager&)>& configure = {});
    ~DriveRig();

    /// The drive, once it has reported what the simulator has in it.
    QVTLTODrivePtr drive(int number = 0);
    /// The same with its tape mounted, indexed and catalogued. A blank one is formatted as "Tape".
    QVTLTODrivePtr mountedDrive(int number = 0);

    /// Formats, names and stamps as the application does. The drive is then ready for mount().
    Result<void> format(const QVTLTODrivePtr& drive, const QString& name, const QString& barcode);
    /// After a success the tape is indexed and catalogued too.
    Result<void> mount(const QVTLTODrivePtr& drive, const QVariantMap& arguments = {});
    Result<void> unmount(const QVTLTODrivePtr& drive);
    Result<void> repair(const QVTLTODrivePtr& drive);
    Result<void> load(const QVTLTODrivePtr& drive);
    Result<void> unload(const QVTLTODrivePtr& drive);
    Result<void> move(const QVTLTODrivePtr& drive, sim::Place from, sim::Place to);

    /// The codes of the errors that the tools have printed, in order.
    std::vector<int> printedErrorCodes() const;

    SimulatedLibrary library;
    QVTLTODriveManager manager;

private:
    QVTLTODriveManager::OutputBlock keepOutput();

    std::vector<QVTLTOCommandOutputLine> m_output;
};

} // namespace orvane::test

namespace orvane {

inline void PrintTo(QVTLTODriveState state, std::ostream* out)
{
    *out << stringForDriveState(state).toStdString();
}

} // namespace orvane
