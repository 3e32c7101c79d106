#pragma once

#include "app/preflight/RowResult.h"
#include "platform/DeviceWatcher.h"
#include "platform/NotificationCenter.h"

class QWidget;

namespace orvane {

/// Runs the hardware, FUSE and LTFS checks one after the other, and turns their results into rows.
/// The preflight screen owns it on the main thread; the checks themselves run on workers, which may
/// outlive it.
///
/// Runs may overlap, and so may the chains that follow each report of the hardware check. Only the
/// newest chain of the newest run is heard.
class PrerequisiteChecksViewModel : public QObject {
    Q_OBJECT

public:
    PrerequisiteChecksViewModel(QVTLTODriveManager& driveManager, QWidget* alertWindow,
                                const SystemFactsPtr& facts);
    ~PrerequisiteChecksViewModel() override;

    void runChecks(const Versions& versions);
    /// Nothing more is heard of the current run.
    void abandonRun();

    /// What the current run has found so far.
    std::optional<CheckState> state(Check check) const;

signals:
    void checkStarted(orvane::Check check);
    void checkEnded(orvane::Check check, const orvane::RowResult& row);
    /// All three states are in.
    void resultsReady();
    /// A drive or an enclosure has come or gone.
    void drivesChanged();

private:
    /// Makes a callback for any thread that reaches the main thread unless `counter` has moved on.
    template <typename Function>
    auto whileCurrent(const int& counter, Function function);

    void handleHardwareResult(const HardwareResult& result);
    void continueAfterHardware(const RowResult& row, const HardwareList& hardware);
    void continueAfterFuse(const RowResult& row, const HardwareList& hardware);
    void continueAfterLtfs(const RowResult& row);
    void record(Check check, const RowResult& row);

    void presentSerialAlert(const HardwareList& hardware);
    RowResult handleSerialAlertResponse(const HardwareList& hardware, const QString& serial) const;
    void handleSerialResult(const RowResult& row, const HardwareList& hardware);

    QVTLTODriveManager& m_driveManager;
    QWidget* m_alertWindow;
    SystemFactsPtr m_facts;
    LTOHardwareCheck m_hardwareCheck;
    FuseCheck m_fuseCheck;
    LTFSCheck m_ltfsCheck;

    Versions m_versions;
    std::map<Check, CheckState> m_states;
    int m_run = 0;
    int m_chain = 0;

    QString m_driveAddedBlockID;
    QString m_driveRemovedBlockID;
    DeviceWatcher m_enclosureWatcher;
    NotificationCenter::Token m_adviceObserver;
};

} // namespace orvane
