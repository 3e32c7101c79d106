#pragma once

#include "app/base/AppNotifications.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"

#include <QObjectCleanupHandler>
#include <QPointer>

class QWidget;

namespace orvane {

class CrashReporter;
class QVIUpdateController;
class QVLConsoleWindowController;

/// What helps when something has gone wrong, and the menu commands that lead there: the console,
/// support requests, feedback, updates, crash reports and the About window.
///
/// The application delegate owns it, on the main thread. It is made before anything that logs, and
/// sheets are ended before it goes.
class SupportCommands : public QObject {
    Q_OBJECT

public:
    SupportCommands();
    ~SupportCommands() override;

    /// The last step of start-up. From here on, sheets go to `mainWindow` and crashes are reported.
    void start(QWidget* mainWindow);

    /// The last step of the quit: ends the console's session in the background.
    void tearDown(Work completion);

    void showAboutWindow();
    void checkForUpdates();
    void showConsole();
    void contactSupportDialog() { openSupportWindow(std::nullopt); }
    void showFeedbackDialog();
    void shareConsoleHistory();
    void shareSystemInformation();

private:
    void openSupportWindow(const std::optional<SupportTopic>& topic);

    QPointer<QWidget> m_mainWindow;
    std::unique_ptr<QVIUpdateController> m_updateController;
    std::unique_ptr<QVLConsoleWindowController> m_consoleWindowController;
    std::unique_ptr<QWidget> m_aboutWindowController;
    std::unique_ptr<CrashReporter> m_crashReporter;
    QObjectCleanupHandler m_supportWindows; ///< They use the console, so they end before it.
    NotificationCenter::Token m_supportObserver;
    Lifetime m_lifetime;
};

} // namespace orvane
