#pragma once

#include "engine/QVLTransferController.h"

namespace orvane {

/// The transfers of one flow, in the order they were added, and their scheduler: each drive runs
/// one at a time, and is reserved until its last has ended. It lives on the main thread.
class QVLTransferArrayController : public QObject {
    Q_OBJECT

public:
    using Controller = std::shared_ptr<QVLTransferController>;

    /// Creates the folder of the content segments, which the destructor removes.
    QVLTransferArrayController(QVLTransferType type, QVTLTODriveManager& driveManager);
    ~QVLTransferArrayController() override;

    QVLTransferType type() const { return m_type; }
    const std::vector<Controller>& transferControllers() const { return m_transferControllers; }
    /// Null past the end.
    Controller transferControllerAtIndex(std::size_t index) const;
    bool isActive() const;
    /// Those that are queued or running. For any thread, so that isSpanningPossible() can ask.
    std::size_t unfinishedTransfersCount() const;

    /// A new transfer, which is not listed yet.
    Controller
    transferControllerWithSourceFolder(const std::shared_ptr<QVLFolder>& sourceFolder,
                                       const std::shared_ptr<QVLFolder>& destinationFolder,
                                       QVLTransferController::SpanningBlock spanningBlock = {});
    void addTransferController(Controller controller);
    /// A queued transfer is cancelled; a running one keeps its drive until it has ended.
    void removeTransferController(const QVLTransferController* controller);

    /// Starts the first queued transfer of each free drive, from the main queue: so the transfers
    /// that are added in one go know of each other.
    void startAnyNewOperationsAndUpdateExistingOperationsAndDrives();
    void start() { startAnyNewOperationsAndUpdateExistingOperationsAndDrives(); }
    /// Cancels and removes all transfers.
    void cancel();
    void cancelTransferWithPath(const std::string& path);
    void cancelSpanningTransfers() { QVLTransferController::cancelSpanningTransfers(); }

signals:
    void transferControllersChanged();
    /// The row that was added; after cancel(), all the former rows.
    void updatedContent(const QList<int>& rows);
    void removedContent(const QList<int>& rows);
    /// True when a transfer starts, false when it ends.
    void transferActivityChanged(bool isActive);

private:
    Controller unlist(int row);
    void schedule();
    void scheduleDrive(const std::shared_ptr<QVTLTODrive>& drive);
    std::vector<Controller> unfinishedControllersOf(const QVTLTODrive& drive) const;

    const QVLTransferType m_type;
    QVTLTODriveManager& m_driveManager;
    mutable std::mutex m_mutex; ///< Held to change the list, and to read it on another thread.
    std::vector<Controller> m_transferControllers;
    std::vector<Controller> m_removedControllers; ///< Kept until they have ended.
    std::vector<std::shared_ptr<QVTLTODrive>> m_reservedDrives;
};

} // namespace orvane
