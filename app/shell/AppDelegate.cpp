#include "app/shell/AppDelegate.h"

#include "app/base/AlertSheet.h"
#include "app/base/AppNotifications.h"
#include "app/base/QVISession.h"
#include "app/base/QVLWindowController.h"
#include "app/base/WindowPlacement.h"
#include "app/drawing/Look.h"
#include "app/flows/QVLMainViewModel.h"
#include "app/flows/QVLMainWindowController.h"
#include "app/shell/AlertPresenter.h"
#include "app/shell/ApplicationTransferSession.h"
#include "app/shell/DesktopFailureReporter.h"
#include "app/shell/MainMenu.h"
#include "app/shell/QVIStayAwake.h"
#include "app/shell/SupportCommands.h"
#include "app/shell/connect/ConnectCommunications.h"
#include "app/shell/connect/QVIPreferencesConnectViewController.h"
#include "app/shell/logs/QVLLogWindowController.h"
#include "app/shell/settings/PreferencesWindowController.h"
#include "app/shell/settings/QVLPreferencesGeneralViewController.h"
#include "app/urls/DriveRequestController.h"
#include "app/urls/URLSchemeController.h"
#include "engine/logs/CutOffRecords.h"
#include "engine/logs/QVLTapeManifestManager.h"
#include "engine/logs/TransfersUnderWay.h"
#include "engine/steps/RetrievePieces.h"
#include "platform/Log.h"
#include "platform/Program.h"
#include "platform/Queues.h"
#include "tapekit/drives/QVTLTODriveManager.h"

#include <QApplication>

namespace orvane {

AppDelegate::AppDelegate()
    : m_windowPlacement(std::make_unique<WindowPlacement>())
{
    applyApplicationLook();
    QVISession::sharedSession().startSession();
    m_supportCommands = std::make_unique<SupportCommands>();
    // Before any transfer writes a draft, and before the log window reads its folder.
    keepCutOffRecords();
    TransferUnderWay::reportTransfersCutOff();
    // The user's own folders may be slow to answer, so not on this thread.
    m_tidyingRetrieves = std::make_unique<BackgroundJob>([](const std::stop_token& stop) {
        RetrievePieces::tidyCutOffRetrieves([](const QString& text) { sendLogMessage(text); },
                                            stop);
    });
    initTransferSession();
    initNotificationObservers();

    m_transferRequestController =
        std::make_unique<TransferRequestController>(NotificationCenter::defaultCenter());
    m_driveRequestController =
        std::make_unique<DriveRequestController>([this] { return snapshotDrives(driveManager()); });
    m_urlSchemeController = std::make_unique<URLSchemeController>(
        URLSchemeController::ApplicationActions{
            .open = [this] { showMainWindow(); },
            // Without the check of quit(), but with the tear-down of every quit, so that the
            // console's history and the logs of the transfers that it cancels are kept.
            .quit = [this] { quitImmediately(); },
            .restart =
                [this] {
                    setRebootOrvane(true);
                    quitImmediately();
                },
            .checkForUpdates = [this] { supportCommands().checkForUpdates(); },
        },
        *m_driveRequestController, *m_transferRequestController);

    m_mainWindowController = std::make_unique<QVLMainWindowController>();
    m_alertPresenter = std::make_unique<AlertPresenter>(*m_mainWindowController);
    m_desktopFailureReporter = std::make_unique<DesktopFailureReporter>(*m_mainWindowController);
    connect(m_mainWindowController.get(), &QVLMainWindowController::closeRequested, this,
            &AppDelegate::quit);
    connect(m_mainWindowController.get(), &QVLMainWindowController::infoRibbonAction,
            m_supportCommands.get(), &SupportCommands::checkForUpdates);

    m_logWindowController = std::make_unique<QVLLogWindowController>(tr("Transfer Logs"));
    initPreferencesMenu();

    m_stayAwake = std::make_unique<QVIStayAwake>(
        QString("%1 %2 (%3)")
            .arg(program::displayName(), program::version(), program::buildNumber()));

    fillMainMenu(*m_mainWindowController->menuBar(), *this);
    showMainWindow();
    m_supportCommands->start(m_mainWindowController.get());
}

AppDelegate::~AppDelegate()
{
    m_urlSchemeController.reset();
    Sheet::endAllSheets();
    m_alertPresenter.reset();
    m_desktopFailureReporter.reset();
    m_mainWindowController.reset();
    TransferSession::install(nullptr);
    Sheet::setRefusesSheets(false);
}

QVTLTODriveManager& AppDelegate::driveManager() const
{
    return m_mainWindowController->mainViewModel().driveManager();
}

bool AppDelegate::canSelectTab() const
{
    return !isBusy() && !m_activityTracker.isActivityLocked()
           && m_alertPresenter->activeAlertCodes().empty();
}

void AppDelegate::openURLs(const QByteArrayList& urls)
{
    for (const QByteArray& url : urls)
        m_urlSchemeController->handleWithURL(url);
}

void AppDelegate::showMainWindow()
{
    showWindow(m_mainWindowController.get());
}

void AppDelegate::showPreferences()
{
    m_preferencesWindowController->showPreferences();
}

void AppDelegate::showLog()
{
    showWindow(m_logWindowController.get());
}

void AppDelegate::showTapeCatalog()
{
    m_mainWindowController->catalogButtonPressed();
}

void AppDelegate::showTapeManifests()
{
    QVLTapeManifestManager::openManifestsLocation();
}

void AppDelegate::quit()
{
    if (m_isAppTerminating)
        return;
    if (!isBusy())
        return quitImmediately();

    QApplication::beep();
    showAlert(nullptr, {.messageText = tr("Orvane is handling some critical tasks."),
                        .informativeText = tr("It is not possible to quit until they finish.")});
}

void AppDelegate::quitWithOption()
{
    if (m_isAppTerminating)
        return;

    QApplication::beep();
    const Alert question{.messageText = tr("Orvane is handling some critical tasks."),
                         .informativeText = tr("Only Force Quit if you know what you're doing."),
                         .buttons = {tr("Force Quit"), tr("Keep Waiting")}};
    showAlert(nullptr, question, [this](int response) {
        if (response == kFirstButton)
            quitImmediately(QuitKind::forced);
    });
}

void AppDelegate::quitImmediately(QuitKind kind)
{
    if (m_isAppTerminating)
        return;
    beginTerminating(kind);
    m_mainWindowController->mainViewModel().tearDown(
        [this] { m_supportCommands->tearDown([this] { terminate(); }); });
}

void AppDelegate::terminate()
{
    m_stayAwake->stop();
    emit terminated();
}

void AppDelegate::initNotificationObservers()
{
    const auto observe = [this](const auto& notification, auto handler) {
        m_observers.push_back(
            NotificationCenter::defaultCenter().observe(notification, std::move(handler)));
    };
    observe(QVLNotificationPrerequisiteChecks, [this](const PrerequisiteChecksResult& result) {
        if (result.success)
            m_mainWindowController->endPrerequisiteChecks();
    });
    observe(kQVLNotificationSwitchToRetrieveTab, [this] { switchToRetrieve(); });
    observe(kQVLNotificationSwitchToArchiveTab, [this] { switchToArchive(); });
}

void AppDelegate::initTransferSession()
{
    m_connectCommunications =
        std::make_unique<ConnectCommunications>(QVISession::sharedSession().connectController());
    TransferSession::install(
        std::make_shared<ApplicationTransferSession>(*m_connectCommunications));
}

void AppDelegate::initPreferencesMenu()
{
    const QList<QVIPreferencesViewController*> panes{
        new QVLPreferencesGeneralViewController,
        new QVIPreferencesConnectViewController(*m_connectCommunications)};
    m_preferencesWindowController =
        std::make_unique<PreferencesWindowController>(panes, tr("Settings"));
}

void AppDelegate::switchTo(MainTab tab)
{
    if (canSelectTab())
        m_mainWindowController->selectTab(tab);
    else
        QApplication::beep();
}

void AppDelegate::beginTerminating(QuitKind kind)
{
    m_isAppTerminating = true;
    driveManager().beginQuitting(kind == QuitKind::forced);
    emit terminationBegan();
    Sheet::setRefusesSheets(true);
    Sheet::endAllSheets();
    NotificationCenter::defaultCenter().post(QVLNotificationAppTerminating);
}

} // namespace orvane
