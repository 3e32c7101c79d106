#pragma once

#include "app/base/QVLActivityTracker.h"
#include "app/flows/QVLMainViewController.h"

#include <QMainWindow>

namespace orvane {

class ApplicationBusyView;
class MainToolbar;
class PrerequisiteChecksViewController;

/// The main window: a toolbar above the preflight screen, the busy view or the two flows. The
/// application delegate owns it, and decides whether it may close.
class QVLMainWindowController : public QMainWindow {
    Q_OBJECT

public:
    QVLMainWindowController();
    ~QVLMainWindowController() override;

    QVLMainViewModel& mainViewModel() const { return *m_mainViewModel; }

    /// Shows the window too, if it is hidden.
    void selectTab(MainTab tab);
    void catalogButtonPressed();

    /// Leaves the preflight screen for good.
    void endPrerequisiteChecks();

signals:
    /// The window itself stays open.
    void closeRequested();
    void infoRibbonAction();

private:
    QWidget* makeContent();
    void observeNotifications();
    void changeTab(MainTab tab);
    void pickView();
    void refreshTabs();
    void closeEvent(QCloseEvent* event) override;

    QVLActivityTracker m_activityTracker;
    std::unique_ptr<QVLMainViewModel> m_mainViewModel;
    MainToolbar* m_toolbarView = nullptr;
    QStackedWidget* m_mainContentView;
    ApplicationBusyView* m_applicationBusyView;
    QVLMainViewController* m_mainViewController;
    PrerequisiteChecksViewController* m_prerequisiteChecksViewController = nullptr;
    bool m_isLookingForDevices = true;
    bool m_isAppTerminating = false;
    std::vector<NotificationCenter::Token> m_observers;
};

} // namespace orvane
