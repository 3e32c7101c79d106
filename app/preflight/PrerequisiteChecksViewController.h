#pragma once

#include "platform/Clock.h"
#include "tapekit/checks/Check.h"

#include <QWidget>

#include <map>
#include <memory>

class QAbstractButton;

namespace orvane {

class CheckRowView;
class KeySequenceMonitor;
class PrerequisiteChecksViewModel;
class QVLLoadingView;
class QVTLTODriveManager;
class SystemFacts;
struct Versions;
template <typename Document>
class ManifestManager;

/// The preflight screen, which the main window shows before its tabs. It checks again whenever
/// something may have changed, holds the activity lock meanwhile, and in the end posts
/// QVLNotificationPrerequisiteChecks, once. The drive manager must outlive it.
class PrerequisiteChecksViewController : public QWidget {
    Q_OBJECT

public:
    /// Without facts it examines this computer.
    PrerequisiteChecksViewController(QVTLTODriveManager& driveManager, QWidget* alertWindow,
                                     const std::shared_ptr<const SystemFacts>& facts = {});
    ~PrerequisiteChecksViewController() override;

private:
    void buildView();
    QWidget* makeRows();
    void observeViewModel();

    void scheduleRecheck();
    void loadVersionsAndRun();
    void runChecks(const Versions& versions);
    void setLoading(bool isLoading);
    void withdrawOffers();
    void evaluateResults();
    void requestDeviceList();

    void passAllChecks();
    void stopChecking();
    void continueToApp();

    std::unique_ptr<PrerequisiteChecksViewModel> m_viewModel;
    std::unique_ptr<ManifestManager<Versions>> m_versions;
    std::unique_ptr<KeySequenceMonitor> m_keyboardMonitor;

    QVLLoadingView* m_loadingView = nullptr;
    QWidget* m_rowsView = nullptr;
    std::map<Check, CheckRowView*> m_rows;
    QAbstractButton* m_continueButton = nullptr;
    QAbstractButton* m_recheckButton = nullptr;

    bool m_isDeviceListRequested = false;
    bool m_isDone = false;
    DelayedWork m_recheck;
    DelayedWork m_automaticContinue;
};

} // namespace orvane
