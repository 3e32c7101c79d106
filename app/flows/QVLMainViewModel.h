#pragma once

#include "app/flows/QVLArchiveFlowViewModel.h"
#include "app/flows/QVLRetrieveFlowViewModel.h"
#include "platform/SerialQueue.h"

namespace orvane {

/// The model behind the main window, which owns it. It owns the application's one drive manager and
/// both flows, and it starts and stops the tape side. It lives on the main thread.
class QVLMainViewModel : public QObject {
    Q_OBJECT

public:
    QVLMainViewModel();
    ~QVLMainViewModel() override;

    QVTLTODriveManager& driveManager() const { return *m_driveManager; }
    QVLArchiveFlowViewModel& archiveFlow() { return m_archiveFlow; }
    QVLRetrieveFlowViewModel& retrieveFlow() { return m_retrieveFlow; }

    bool catalogIsReady() const { return m_catalogIsReady; }

    /// Opens the catalogue's read-only volume; with Alt held, the folder behind it.
    void catalogButtonPressed(Qt::KeyboardModifiers modifiers);

    /// Cancels the transfers and unmounts the tapes and the catalogue, without blocking. `done`
    /// runs on the main thread when the indexes are written.
    void tearDown(Work done);

private:
    void unmountAllKnownVolumes(Work completion);
    void initCatalogManager();

    std::unique_ptr<QVTLTODriveManager> m_driveManager;
    QVLArchiveFlowViewModel m_archiveFlow;
    QVLRetrieveFlowViewModel m_retrieveFlow;
    std::atomic<bool> m_catalogIsReady = false;
    std::stop_source m_ending;

    // Each tear-down queues behind its start-up, which may still be at work.
    SerialQueue m_catalogQueue{"catalog"};
    SerialQueue m_volumesQueue{"volumes"};
};

} // namespace orvane
