#include "app/preflight/PrerequisiteChecksViewController.h"

#include "app/base/AppNotifications.h"
#include "app/base/DocumentationTopic.h"
#include "app/base/QVLLoadingView.h"
#include "app/drawing/Artwork.h"
#include "app/drawing/QVUIStyleKit.h"
#include "app/preflight/CheckRowView.h"
#include "app/preflight/KeySequenceMonitor.h"
#include "app/preflight/PrerequisiteChecksViewModel.h"
#include "app/widgets/ImageButton.h"
#include "app/widgets/ImageView.h"
#include "app/widgets/QVIConfettiView.h"
#include "platform/Log.h"
#include "tapekit/base/DriveNotifications.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>

namespace orvane {
namespace {

constexpr auto kAutomaticContinueDelay = 4000ms;
constexpr auto kConfettiTime = 600ms;
/// Plugging one thing in is a burst of changes, and its node gets its permissions last.
constexpr auto kSettleTime = 250ms;

constexpr std::array kRunOrder{Check::hardware, Check::fuse, Check::ltfs};
const QList<int> kPassingKeys{Qt::Key_S, Qt::Key_P, Qt::Key_O, Qt::Key_O, Qt::Key_L};

constexpr QSize kButtonImageSize(25, 25);
constexpr int kNarrowestRows = 280;

QAbstractButton* makeButton(const QIcon& image, const QString& title, const QString& objectName)
{
    auto* button = new ImageButton;
    button->setObjectName(objectName);
    button->setImage(image);
    button->setToolTip(title);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

PrerequisiteChecksViewController::PrerequisiteChecksViewController(QVTLTODriveManager& driveManager,
                                                                   QWidget* alertWindow,
                                                                   const SystemFactsPtr& facts)
    : m_viewModel(std::make_unique<PrerequisiteChecksViewModel>(
        driveManager, alertWindow, facts ? facts : SystemFacts::ofThisComputer()))
    , m_versions(std::make_unique<VersionsManager>())
    , m_keyboardMonitor(
          std::make_unique<KeySequenceMonitor>(kPassingKeys, [this] { passAllChecks(); }))
{
    setObjectName("preflight");
    buildView();
    observeViewModel();
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    scheduleRecheck();
            });
    loadVersionsAndRun();
    postActivityLock(true);
}

PrerequisiteChecksViewController::~PrerequisiteChecksViewController()
{
    postActivityLock(false);
}

void PrerequisiteChecksViewController::buildView()
{
    using namespace QVUIStyleKit;
    m_loadingView = new QVLLoadingView;
    m_loadingView->loadingLabel()->setText(tr("Looking up the latest versions..."));
    m_rowsView = makeRows();

    m_continueButton =
        makeButton(imageOfIconRightWithSize(kButtonImageSize, stepButtonNormalColor()),
                   tr("Continue"), "continueButton");
    m_recheckButton =
        makeButton(imageOfIconRestartWithSize(kButtonImageSize, stepButtonNormalColor()),
                   tr("Recheck"), "recheckButton");
    auto* helpButton = makeButton(artwork(Artwork::Help), tr("Help"), "helpButton");
    connect(m_continueButton, &QAbstractButton::clicked, this, [this] { continueToApp(); });
    connect(m_recheckButton, &QAbstractButton::clicked, this, [this] { loadVersionsAndRun(); });
    connect(helpButton, &QAbstractButton::clicked, this,
            [] { openOrvaneURLForTopic(DocumentationTopic::installation); });

    auto* buttons = new QHBoxLayout;
    buttons->addStrut(kButtonImageSize.height());
    buttons->addWidget(helpButton);
    buttons->addStretch();
    buttons->addWidget(m_recheckButton);
    buttons->addWidget(m_continueButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(m_loadingView, 1);
    layout->addWidget(m_rowsView, 1);
    layout->addLayout(buttons);
}

QWidget* PrerequisiteChecksViewController::makeRows()
{
    m_rows = {{Check::hardware, new CheckRowView("LTO", "hardwareRow")},
              {Check::fuse, new CheckRowView("FUSE", "fuseRow")},
              {Check::ltfs, new CheckRowView("LTFS", "ltfsRow")}};
    auto* rows = new QVBoxLayout;
    rows->setSpacing(16);
    rows->addStrut(kNarrowestRows);
    for (const Check check : kRunOrder)
        rows->addWidget(m_rows[check]);

    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addLayout(rows);
    centred->addStretch(1);

    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins({});
    layout->addStretch();
    layout->addWidget(new ImageView(artwork(Artwork::AppIcon)), 0, Qt::AlignHCenter);
    layout->addSpacing(28);
    layout->addLayout(centred);
    layout->addStretch();
    return view;
}

void PrerequisiteChecksViewController::observeViewModel()
{
    connect(m_viewModel.get(), &PrerequisiteChecksViewModel::checkStarted, this,
            [this](Check check) {
                withdrawOffers();
                m_rows[check]->setState(CheckState::inProgress);
            });
    connect(m_viewModel.get(), &PrerequisiteChecksViewModel::checkEnded, this,
            [this](Check check, const RowResult& row) {
                m_rows[check]->setState(row.state);
                m_rows[check]->setResult(row.text, row.remedy);
            });
    connect(m_viewModel.get(), &PrerequisiteChecksViewModel::resultsReady, this,
            [this] { evaluateResults(); });
    connect(m_viewModel.get(), &PrerequisiteChecksViewModel::drivesChanged, this,
            [this] { scheduleRecheck(); });
}

void PrerequisiteChecksViewController::scheduleRecheck()
{
    if (m_isDone)
        return;
    // What the screen offered was for the computer as it was.
    m_viewModel->abandonRun();
    withdrawOffers();
    m_recheck = runOnMainAfter(kSettleTime, [this] { loadVersionsAndRun(); });
}

void PrerequisiteChecksViewController::loadVersionsAndRun()
{
    if (const auto versions = m_versions->versions())
        return runChecks(*versions);
    if (m_versions->state() == VersionsManager::State::loading)
        return;
    setLoading(true);
    withdrawOffers();
    m_versions->load(bindToMain(this, [this](const Versions& versions) { runChecks(versions); }));
}

void PrerequisiteChecksViewController::runChecks(const Versions& versions)
{
    if (m_isDone)
        return;
    m_recheck.cancel();
    m_isDeviceListRequested = false;
    setLoading(false);
    for (const auto& [check, row] : m_rows) {
        row->setState(CheckState::initial);
        row->setResult({}, {});
        row->setGreyed(check != Check::hardware);
    }
    m_viewModel->runChecks(versions);
}

void PrerequisiteChecksViewController::setLoading(bool isLoading)
{
    m_loadingView->setHidden(!isLoading);
    m_rowsView->setHidden(isLoading);
}

void PrerequisiteChecksViewController::withdrawOffers()
{
    m_automaticContinue.cancel();
    m_continueButton->hide();
    m_recheckButton->hide();
}

void PrerequisiteChecksViewController::evaluateResults()
{
    bool areAllOK = true;
    bool isClean = true;
    for (const Check check : kRunOrder) {
        const auto state = m_viewModel->state(check);
        m_rows[check]->setGreyed(!areAllOK);
        m_rows[check]->setState(areAllOK && state ? *state : CheckState::initial);
        areAllOK = areAllOK && isOK(state);
        isClean = isClean && areAllOK && noWarning(state);
    }
    m_continueButton->setVisible(areAllOK);
    m_recheckButton->setVisible(!areAllOK);
    if (!isClean)
        return;
    requestDeviceList();
    m_automaticContinue = runOnMainAfter(kAutomaticContinueDelay, [this] { continueToApp(); });
}

void PrerequisiteChecksViewController::requestDeviceList()
{
    if (!std::exchange(m_isDeviceListRequested, true))
        NotificationCenter::defaultCenter().post(kQVLNotificationLTFSRequestDeviceList);
}

void PrerequisiteChecksViewController::passAllChecks()
{
    sendLogMessage("Preflight Checks: Cheat code used to pass checks");
    stopChecking();
    auto* confettiView = new QVIConfettiView(rect(), this);
    confettiView->show();
    m_automaticContinue = runOnMainAfter(kConfettiTime, [this, confettiView] {
        delete confettiView;
        continueToApp();
    });
}

void PrerequisiteChecksViewController::stopChecking()
{
    m_isDone = true;
    m_keyboardMonitor.reset();
    m_recheck.cancel();
    m_viewModel->abandonRun();
    withdrawOffers();
}

void PrerequisiteChecksViewController::continueToApp()
{
    stopChecking();
    requestDeviceList();
    // Whoever hears this may release the screen.
    NotificationCenter::defaultCenter().post(QVLNotificationPrerequisiteChecks, {.success = true});
    postActivityLock(false);
}

} // namespace orvane
