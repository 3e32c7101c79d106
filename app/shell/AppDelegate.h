#pragma once

#include "app/base/QVLActivityTracker.h"
#include "app/flows/QVLMainViewController.h"

#include <memory>

namespace orvane {

class BackgroundJob;

class AlertPresenter;
class DesktopFailureReporter;
class ConnectCommunications;
class DriveRequestController;
class PreferencesWindowController;
class QVIStayAwake;
class QVLLogWindowController;
class QVLMainWindowController;
class QVTLTODriveManager;
class SupportCommands;
class TransferRequestController;
class WindowPlacement;
class URLSchemeController;

/// The spine of the program: it starts and owns every long-lived controller, carries the menu
/// commands, and is the only one that ends the application. main() owns it, on the main thread.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    /// Runs the start-up sequence, which ends with the main window on screen.
    AppDelegate();
    ~AppDelegate() override;

    QVLMainWindowController& mainWindowController() const { return *m_mainWindowController; }
    SupportCommands& supportCommands() const { return *m_supportCommands; }
    QVTLTODriveManager& driveManager() const;

    /// Nothing runs, the activity lock is off and no alert is up.
    bool canSelectTab() const;
    bool isBusy() const { return m_activityTracker.activeProcesses() > 0; }
    bool isAppTerminating() const { return m_isAppTerminating; }

    /// Whether the program is to start again once it has ended.
    bool rebootOrvane() const { return m_rebootOrvane; }
    void setRebootOrvane(bool reboot) { m_rebootOrvane = reboot; }

    /// Takes the URLs of this launch, or of a later one. They are handled from the event loop, and
    /// so after start-up.
    void openURLs(const QByteArrayList& urls);

    // Commands
    void showMainWindow();
    void switchToArchive() { switchTo(MainTab::archive); }
    void switchToRetrieve() { switchTo(MainTab::retrieve); }
    void showPreferences();
    void showLog();
    void showTapeCatalog();
    void showTapeManifests();

    /// Refused, with an alert, while critical work runs.
    void quit();

    /// Asks, and then quits whatever runs.
    void quitWithOption();

    /// Asked for by the user, a signal or a URL; or forced, when the user has insisted.
    enum class QuitKind { asked, forced };

    /// Answers all questions with no, cancels the transfers and unmounts, then terminates. Only
    /// an asked quit waits, for a while, for a mount under way.
    void quitImmediately(QuitKind kind = QuitKind::asked);

signals:
    void terminationBegan();

    /// The event loop is to end.
    void terminated();

private:
    void initNotificationObservers();
    void initTransferSession();
    void initPreferencesMenu();
    void switchTo(MainTab tab);
    void beginTerminating(QuitKind kind);
    /// The last step of a quit, once the tear-down has ended.
    void terminate();

    bool m_isAppTerminating = false;
    bool m_rebootOrvane = false;
    std::unique_ptr<WindowPlacement> m_windowPlacement; ///< Before every window, and after them.
    QVLActivityTracker m_activityTracker;
    std::unique_ptr<SupportCommands> m_supportCommands;
    std::unique_ptr<QVIStayAwake> m_stayAwake;
    std::unique_ptr<ConnectCommunications> m_connectCommunications;
    std::unique_ptr<QVLMainWindowController> m_mainWindowController;
    std::unique_ptr<QVLLogWindowController> m_logWindowController;
    std::unique_ptr<PreferencesWindowController> m_preferencesWindowController;
    std::unique_ptr<AlertPresenter> m_alertPresenter;
    std::unique_ptr<DesktopFailureReporter> m_desktopFailureReporter;
    std::unique_ptr<TransferRequestController> m_transferRequestController;
    std::unique_ptr<DriveRequestController> m_driveRequestController;
    std::unique_ptr<URLSchemeController> m_urlSchemeController;
    std::vector<NotificationCenter::Token> m_observers;
    /// Tidies what retrieves that were cut off left in their folders, at the start.
    std::unique_ptr<BackgroundJob> m_tidyingRetrieves;
};

} // namespace orvane
