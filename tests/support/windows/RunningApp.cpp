#include "tests/support/windows/RunningApp.h"

#include "app/base/QVISession.h"
#include "app/drives/QVLDrivesCollectionViewController.h"
#include "app/flows/QVLMainViewModel.h"
#include "app/widgets/QVLSegmentedControl.h"
#include "engine/QVLTransferController.h"
#include "platform/Queues.h"
#include "tests/support/windows/DriveTiles.h"

#include <QMenuBar>

namespace orvane::test {

RunningApp::RunningApp(const sim::LibraryDescription& description)
    : library(description)
{
    Clock::setRate(10);
    start();
    if (std::ranges::any_of(description.drives, &sim::DriveDescription::plugged))
        passPreflight();
}

RunningApp::~RunningApp()
{
    library.clearFaults();
    stop();
}

void RunningApp::restart()
{
    stop();
    start();
    passPreflight();
}

void RunningApp::passPreflight()
{
    waitFor("the preflight to pass", [this] {
        for (auto* button : findAll<QAbstractButton>("continueButton", window()))
            button->click();
        return !findAll<QVLMainViewController>().isEmpty();
    });
}

void RunningApp::chooseMenuItem(const QString& title)
{
    for (QAction* action : window()->menuBar()->findChildren<QAction*>()) {
        if (action->text() == title)
            return action->trigger();
    }
    throw std::runtime_error("There is no menu item " + title.toStdString());
}

void RunningApp::clickTab(MainTab tab)
{
    click(find<QVLSegmentedControl>("tabSegmentedControl")->segment(int(tab)));
}

QVTLTODrivePtr RunningApp::drive(int number) const
{
    return waitForDrive(m_delegate->driveManager(), library, number);
}

QWidget* RunningApp::tile(int number) const
{
    return findTile(drive(number));
}

void RunningApp::chooseTileItem(const QString& objectName, int number)
{
    chooseFromMenu(findTile(drive(number)), objectName);
}

void RunningApp::mount(int number)
{
    using enum QVTLTODriveState;
    const QVTLTODrivePtr wanted = drive(number);
    waitFor("a formatted tape",
            [&] { return wanted->state() == NotMounted || wanted->state() == Mounted; });
    if (wanted->state() == NotMounted)
        chooseTileItem("mountMenuItem", number);
    waitFor("the tape to be mounted", [&] {
        return wanted->state() == Mounted && wanted->rootFileItem() && !wanted->active();
    });
}

void RunningApp::archive(const std::vector<std::string>& sources, const std::vector<int>& drives)
{
    showFirstStepOf(MainTab::archive);
    dropPaths(sources);
    clickButton("nextButton");
    for (const int number : drives) {
        mount(number);
        if (!find<QVLDrivesCollectionViewController>()->viewModel().isDriveSelected(drive(number)))
            click(tile(number));
    }
    clickButton("addTransfersButton");
}

void RunningApp::retrieve(const std::string& destination, int drive)
{
    showFirstStepOf(MainTab::retrieve);
    mount(drive);
    chooseTileItem("selectMenuItem", drive);
    clickButton("selectButton");
    clickButton("nextButton");
    dropPaths({destination});
    clickButton("addTransfersButton");
}

void RunningApp::waitForTransfers()
{
    QVLMainViewModel& model = window()->mainViewModel();
    const auto isDone = [](QVLFlowViewModel& flow) {
        return std::ranges::all_of(flow.transfersViewModel().transferControllers(),
                                   &QVLTransferController::isFinished);
    };
    waitFor("the transfers to end",
            [&] { return isDone(model.archiveFlow()) && isDone(model.retrieveFlow()); });
}

void RunningApp::start()
{
    m_hasTerminated = false;
    m_delegate = std::make_unique<AppDelegate>();
    QObject::connect(m_delegate.get(), &AppDelegate::terminated,
                     [this] { m_hasTerminated = true; });
}

void RunningApp::stop()
{
    m_delegate->quitImmediately();
    EXPECT_TRUE(waitUntil([this] { return m_hasTerminated; })) << "The application did not quit";
    m_delegate.reset();
    waitForBackgroundWork();
    QVISession::endSession();
}

void RunningApp::showFirstStepOf(MainTab tab)
{
    // A flow that is left starts over.
    clickTab(tab == MainTab::archive ? MainTab::retrieve : MainTab::archive);
    clickTab(tab);
}

} // namespace orvane::test
