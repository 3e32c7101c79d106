#pragma once

#include "app/flows/QVLMainWindowController.h"
#include "app/shell/AppDelegate.h"
#include "tests/support/drives/DriveRig.h"
#include "tests/support/windows/FlowSteps.h"
#include "tests/support/windows/Windows.h"

namespace orvane::test {

/// The whole application, in this process, on a simulated library and with a clock that runs ten
/// times as fast. It is used by mouse and keyboard; at the end it quits as Force Quit would.
/// Begin the test with REQUIRE_FUSE().
class RunningApp {
public:
    /// Returns when the tabs are shown, if the library has a drive.
    explicit RunningApp(const sim::LibraryDescription& description);
    ~RunningApp();

    AppDelegate& delegate() const { return *m_delegate; }
    QVLMainWindowController* window() const { return &m_delegate->mainWindowController(); }
    bool hasTerminated() const { return m_hasTerminated; }

    /// Quits, and starts again in the same home.
    void restart();

    /// Presses Continue as soon as the preflight screen offers it, and waits for the tabs.
    void passPreflight();

    /// Chooses the item of the menu bar that has this title.
    void chooseMenuItem(const QString& title);
    void clickTab(MainTab tab);

    // The drives, by their numbers in the simulator
    QVTLTODrivePtr drive(int number = 0) const;
    /// Needs a drive step on screen, as do the next two.
    QWidget* tile(int number = 0) const;
    /// Chooses an item of the tile's menu by its object name, such as "formatMenuItem".
    void chooseTileItem(const QString& objectName, int number = 0);
    /// Mounts the tape unless it is mounted, and waits until it is indexed.
    void mount(int number = 0);

    /// Goes through the archive flow from wherever the window is, up to the list of transfers.
    void archive(const std::vector<std::string>& sources, const std::vector<int>& drives = {0});
    /// Likewise, for a whole tape.
    void retrieve(const std::string& destination, int drive = 0);

    /// Waits until no transfer is queued or running.
    void waitForTransfers();

    SimulatedLibrary library;

private:
    void start();
    void stop();
    void showFirstStepOf(MainTab tab);

    std::unique_ptr<AppDelegate> m_delegate;
    bool m_hasTerminated = false;
};

} // namespace orvane::test
