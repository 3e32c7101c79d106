#include "app/flows/QVLMainWindowController.h"

#include "app/base/AppNotifications.h"
#include "app/base/QVISession.h"
#include "app/base/QVLWindowController.h"
#include "app/base/Sheet.h"
#include "app/flows/ApplicationBusyView.h"
#include "app/flows/InfoRibbon.h"
#include "app/flows/MainToolbar.h"
#include "app/flows/QVLMainViewModel.h"
#include "app/preflight/PrerequisiteChecksViewController.h"
#include "app/widgets/QVLSegmentedControl.h"
#include "platform/Program.h"
#include "platform/UserDefaults.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QGuiApplication>

namespace orvane {

namespace {
constexpr int kWidth = 640;
constexpr int kUsualHeight = 500;
constexpr int kLeastHeight = 420;
} // namespace

QVLMainWindowController::QVLMainWindowController()
    : m_mainViewModel(std::make_unique<QVLMainViewModel>())
    , m_mainContentView(new QStackedWidget)
    , m_applicationBusyView(new ApplicationBusyView)
    , m_mainViewController(new QVLMainViewController(*m_mainViewModel))
{
    setObjectName("mainWindow");
    setWindowTitle(program::displayName());
    setFixedWidth(kWidth);
    setMinimumHeight(kLeastHeight);
    resize(kWidth, kUsualHeight);
    setCentralWidget(makeContent());

    connect(&m_activityTracker, &QVLActivityTracker::activityLockChanged, this,
            &QVLMainWindowController::refreshTabs);
    observeNotifications();

    m_prerequisiteChecksViewController =
        new PrerequisiteChecksViewController(m_mainViewModel->driveManager(), this);
    m_mainContentView->addWidget(m_prerequisiteChecksViewController);
    pickView();
}

QVLMainWindowController::~QVLMainWindowController()
{
    // Sheets and views refer to the model, so they go first.
    m_observers.clear();
    m_activityTracker.disconnect(this);
    qDeleteAll(findChildren<Sheet*>(Qt::FindDirectChildrenOnly));
    delete takeCentralWidget();
}

void QVLMainWindowController::selectTab(MainTab tab)
{
    if (!isVisible())
        showWindow(this);
    changeTab(tab);
}

void QVLMainWindowController::catalogButtonPressed()
{
    m_mainViewModel->catalogButtonPressed(QGuiApplication::keyboardModifiers());
}

void QVLMainWindowController::endPrerequisiteChecks()
{
    if (auto* screen = std::exchange(m_prerequisiteChecksViewController, nullptr))
        screen->deleteLater();
    pickView();
}

QWidget* QVLMainWindowController::makeContent()
{
    const bool showsRibbons = !UserDefaults::standard().boolForKey("HideAlphaVisibility");
    m_toolbarView = new MainToolbar(showsRibbons);
    connect(m_toolbarView, &MainToolbar::catalogButtonPressed, this,
            &QVLMainWindowController::catalogButtonPressed);
    connect(m_toolbarView->tabSegmentedControl(), &QVLSegmentedControl::segmentClicked, this,
            [this](int index) { changeTab(static_cast<MainTab>(index)); });

    auto* infoRibbonView = new InfoRibbon;
    connect(infoRibbonView, &InfoRibbon::clicked, this, &QVLMainWindowController::infoRibbonAction);

    m_mainContentView->addWidget(m_applicationBusyView);
    m_mainContentView->addWidget(m_mainViewController);

    auto* content = new QVCBackgroundView;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_toolbarView);
    layout->addWidget(infoRibbonView);
    layout->addWidget(m_mainContentView, 1);

    const QVISession& session = QVISession::sharedSession();
    if (showsRibbons && session.isAlpha())
        infoRibbonView->slideInWithTitle(
            QString("%1 (%2)").arg(session.currentVersion(), program::buildNumber()));
    return content;
}

void QVLMainWindowController::observeNotifications()
{
    auto& center = NotificationCenter::defaultCenter();
    m_observers.push_back(center.observe(QVLNotificationAppTerminating, [this] {
        m_isAppTerminating = true;
        pickView();
    }));
    m_observers.push_back(
        center.observe(QVLNotificationDrivesContentChanged, [this](const DrivesContent& content) {
            const bool isLooking = !content.containsDrives;
            if (std::exchange(m_isLookingForDevices, isLooking) != isLooking)
                pickView();
        }));
}

void QVLMainWindowController::changeTab(MainTab tab)
{
    m_mainViewController->selectTab(tab);
    refreshTabs();
}

void QVLMainWindowController::pickView()
{
    if (m_prerequisiteChecksViewController) {
        m_mainContentView->setCurrentWidget(m_prerequisiteChecksViewController);
        return refreshTabs();
    }

    if (m_isAppTerminating)
        m_applicationBusyView->showQuitting();
    else if (m_isLookingForDevices)
        m_applicationBusyView->showLookingForDevices();

    if (m_isAppTerminating || m_isLookingForDevices)
        m_mainContentView->setCurrentWidget(m_applicationBusyView);
    else
        m_mainContentView->setCurrentWidget(m_mainViewController);
    refreshTabs();
}

void QVLMainWindowController::refreshTabs()
{
    QVLSegmentedControl* tabs = m_toolbarView->tabSegmentedControl();
    tabs->setSelectedSegment(int(m_mainViewController->activeTab()));
    tabs->setHidden(m_isAppTerminating || m_activityTracker.isActivityLocked());
}

void QVLMainWindowController::closeEvent(QCloseEvent* event)
{
    event->ignore();
    emit closeRequested();
}

} // namespace orvane
