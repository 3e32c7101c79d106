#pragma once

#include "engine/QVLTransferArrayController.h"
#include "engine/record/EngineNotifications.h"
#include "tests/support/drives/DriveRig.h"

#include <deque>

namespace orvane::test {

/// A transfer, and all that was seen of it.
struct WatchedTransfer {
    std::shared_ptr<QVLTransferController> controller;
    std::vector<QVLTransferState> states;

    // Known once it has ended.
    QVLTransferState state = QVLTransferState::None;
    QString detail;
    std::vector<Error> errors;
    QString log;              ///< The text of the transfer log; empty without one.
    std::string hashListPath; ///< Empty without one.
    /// Set when the archive asks for another tape.
    std::shared_ptr<QVLFolder> spanningSource;

    /// One section of the log, such as "Failed items" or "Transferred items".
    QString logSection(const QString& title) const;
    /// The paths of the items in a section of the log, such as "Day/a.mov".
    std::vector<std::string> pathsIn(const QString& title) const;
    /// The log's count of archived items; nothing without a log.
    std::optional<int> itemsArchived() const;
    /// What the hash list names, below its root; none without a list.
    std::vector<std::string> hashedFiles() const;
};

/// The engine on a simulated library, driven as the application drives it. What does not come about
/// throws std::runtime_error.
class TransferRig {
public:
    using Paths = QVLFolder::Paths;

    /// Mounts every formatted cartridge that is in a drive. The clock runs as DriveRig sets it.
    explicit TransferRig(const sim::LibraryDescription& description);
    ~TransferRig();

    SimulatedLibrary& library() { return m_driveRig.library; }
    QVTLTODriveManager& manager() { return m_driveRig.manager; }
    DriveRig& driveRig() { return m_driveRig; }
    QVLTransferArrayController& archives() { return m_archives; }
    QVLTransferArrayController& retrieves() { return m_retrieves; }
    const QVTLTODrivePtr& drive(int number = 0) const { return m_drives.at(number); }

    /// Mounts the cartridge in the drive, and waits until it is indexed and catalogued.
    void mount(int number = 0) { m_driveRig.mountedDrive(number); }
    Result<void> unmount(int number = 0) { return m_driveRig.unmount(drive(number)); }
    /// Takes out whatever is in the drive, puts this cartridge in and mounts it.
    void changeTape(const QString& barcode, int drive = 0);

    // These start once the event loop runs. Paths on tape are below its root, in plain names.

    WatchedTransfer& queueArchive(const Paths& sources, const std::string& folderOnTape = {},
                                  int drive = 0);
    /// Spanning is allowed and possible.
    WatchedTransfer& queueSpanningArchive(const Paths& sources,
                                          const std::string& folderOnTape = {});
    /// The next part of a spanning archive, onto the tape that is mounted now.
    WatchedTransfer& queueNextPart(const WatchedTransfer& previous);
    /// No paths means the whole tape.
    WatchedTransfer& queueRetrieve(const Paths& onTape, const std::string& destination,
                                   int drive = 0);

    WatchedTransfer& finish(WatchedTransfer& transfer);

    // The warnings that the engine has posted and takeWarning() has not taken.
    std::size_t warningCount() const { return m_warnings.size(); }
    /// Waits for the next one.
    AppWarning takeWarning();
    static void answer(const AppWarning& warning, int returnCode, const QString& text = {});

private:
    WatchedTransfer& queue(QVLTransferArrayController& scheduler,
                           const std::shared_ptr<QVLFolder>& source,
                           const std::shared_ptr<QVLFolder>& destination);
    std::shared_ptr<QVLDriveFolder> destinationOnTape(const std::string& folder, int drive) const;
    void takeOutcome(WatchedTransfer& transfer);

    DriveRig m_driveRig;
    std::vector<QVTLTODrivePtr> m_drives;
    QVLTransferArrayController m_archives{QVLTransferType::Archive, manager()};
    QVLTransferArrayController m_retrieves{QVLTransferType::Retrieve, manager()};
    std::deque<WatchedTransfer> m_transfers;
    std::set<std::string> m_hashLists;
    std::deque<AppWarning> m_warnings;
    NotificationCenter::Token m_warningObserver;
};

} // namespace orvane::test

namespace orvane {

inline void PrintTo(QVLTransferState state, std::ostream* out)
{
    *out << QVLStringFromTransferState(state).toStdString() << " (" << static_cast<int>(state)
         << ')';
}

} // namespace orvane
