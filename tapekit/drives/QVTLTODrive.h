#pragma once

#include "platform/Error.h"
#include "platform/Volumes.h"
#include "tapekit/base/DriveKeys.h"
#include "tapekit/base/QVTLTODrivePtr.h"
#include "tapekit/base/QVTLTODriveState.h"
#include "tapekit/catalog/TapeCatalog.h"
#include "tapekit/catalog/TapeIdentity.h"
#include "tapekit/scsi/DeviceReport.h"

#include <QObject>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <unordered_set>

namespace orvane {

class QVTLTFSSelectableFileItem;
class QVTLTODrive;
namespace catalog {
class CatalogSnapshot;
}

inline const QString kQVTLTOUltriumPrefix1 = "ULTRIUM-HH";
inline const QString kQVTLTOUltriumPrefix2 = "ULTRIUM-TD";
inline const QString kQVTLTOUltriumPrefix3 = "ULTRIUM";

enum class DriveHeight { Half = 0, Full = 1 };
enum class TapeFormatCompatibility { Compatible = 0, Incompatible = 1 };
/// What kind of volume is mounted.
enum class DriveType { Unsupported = -1, LTFS = 0 };

/// The files on a tape, and the bytes that they take.
struct TapeContent {
    quint64 files = 0;
    quint64 bytes = 0;

    bool operator==(const TapeContent&) const = default;
};

/// One LTO drive, the cartridge in it and that cartridge's mounted volume. The device monitor makes
/// it and the drive manager lists it; whoever keeps the pointer keeps it valid after an unplug.
///
/// Every member may be called on any thread. The signals are always emitted from the main thread's
/// event loop, in the order of the changes, so by then the getters may be further on. Texts that
/// are not known are empty.
class QVTLTODrive : public QObject, public std::enable_shared_from_this<QVTLTODrive> {
    Q_OBJECT

public:
    using State = QVTLTODriveState;
    using Block = std::function<void(const QVTLTODrivePtr&)>;
    using PathFilter = std::function<bool(const std::string& path)>;
    using ActivityBlock = std::function<void(quint64 hash, bool active)>;

    struct Identity {
        QByteArray guid{};
        QString vendorName{}; ///< The enclosure's where there is one, like the product name.
        QString productName{};
        QString productRevision{};
        QString productID{}; ///< As the drive itself reports it, like the SCSI vendor.
        QString scsiVendorName{};
        QString scsiUID{};
    };

    static QVTLTODrivePtr create(Identity identity);
    ~QVTLTODrive() override;

    // The drive

    const QByteArray& guid() const { return m_identity.guid; }
    const QString& vendorName() const { return m_identity.vendorName; }
    const QString& productName() const { return m_identity.productName; }
    const QString& productRevision() const { return m_identity.productRevision; }
    const QString& scsiVendorName() const { return m_identity.scsiVendorName; }
    const QString& scsiUID() const { return m_identity.scsiUID; }
    int generation() const { return parseGenerationProductID(m_identity.productID); }
    DriveHeight driveHeight() const { return parseDriveHeight(m_identity.productID); }
    /// The same in every run, since it names the drive's mount point.
    quint64 hash() const;
    bool isEqualToDrive(const QVTLTODrive& other) const { return guid() == other.guid(); }
    bool operator==(const QVTLTODrive& other) const { return isEqualToDrive(other); }
    QString description() const;

    /// The device node that the LTFS tools are given. Empty once the drive has been unplugged.
    QString deviceName() const { return get(m_deviceName); }
    void setDeviceName(const QString& node) { set(m_deviceName, node); }
    bool isPluggedIn() const { return !deviceName().isEmpty(); }
    QString deviceSerialNumber() const { return get(m_deviceSerialNumber); }
    void setDeviceSerialNumber(const QString& serial) { set(m_deviceSerialNumber, serial); }
    qint64 thunderboltSerial() const { return m_thunderboltSerial; }
    qint64 deviceSerial() const { return m_deviceSerial; }
    void setThunderboltSerial(qint64 thunderboltSerial, qint64 deviceSerial);
    QString driverVendorName() const { return get(m_driverVendorName); }
    QString driverVersion() const { return get(m_driverVersion); }
    void setDriver(const QString& vendorName, const QString& version);

    /// 0 when the identification names no generation.
    static int parseGenerationProductID(const QString& productID);
    static DriveHeight parseDriveHeight(const QString& productID);

    // Its state

    State state() const { return get(m_state); }
    bool active() const { return get(m_active); }
    bool isMounted() const { return traitsOfDriveState(state()).mounted; }
    bool containsTape() const { return traitsOfDriveState(state()).tape; }
    bool canPerformSCSICommand() const { return isIdleState(state()); }
    bool shouldPollSCSIDevice() const { return traitsOfDriveState(state()).polled; }
    bool shouldClearSCSIAndTapeProperties() const { return traitsOfDriveState(state()).cleared; }
    bool shouldRestoreDriveStateAfterSCSICommand() const { return state() == State::Mounted; }
    static bool isIdleState(State state) { return traitsOfDriveState(state).idle; }
    bool isInLibrary() const { return get(m_isInLibrary); }
    bool libraryRobotBusy() const { return get(m_libraryRobotBusy); }
    bool willIgnoreTapeUnformattedState() const { return get(m_willIgnoreTapeUnformattedState); }

    /// The transfer engine's number for what it has reserved the drive for; 0 when it is free.
    int driveTransferType() const { return get(m_driveTransferType); }
    void setDriveTransferType(int type);
    bool isAvailableForTransferType(int type) const;

    bool disableFormat() const { return get(m_disableFormat); }
    void setDisableFormat(bool disable);

    /// What the tape's catalogue lacks, as its state says, or what its history lacks after the
    /// mount's catalogue, in words for the tile; empty when the catalogue is whole.
    QString catalogNote() const { return get(m_catalogNote); }
    void setCatalogNote(const QString& note);
    /// Whether the tape's catalogue is incomplete, as its state says; the drive manager keeps this
    /// and the note to it (TapeCatalog::state()).
    bool catalogIsIncomplete() const { return get(m_catalogIsIncomplete); }
    void setCatalogState(const catalog::CatalogState& state);

    /// Has the cartridge's volume data and library tag read again with the next report.
    bool needToCheckFreshTape() const { return m_needToCheckFreshTape; }
    void setNeedToCheckFreshTape(bool need) { m_needToCheckFreshTape = need; }

    // The cartridge

    /// The tape's name, else the volume's while one is mounted, else the product's.
    QString name() const;
    QString tapeName() const { return get(m_tapeName); }
    /// The barcode in the cartridge's memory, else the one on its label.
    QString barcode() const;
    /// The tape's name and barcode as its catalogue is named for them.
    catalog::TapeIdentity tapeIdentity() const;
    QString tapeBarcode() const { return get(m_tapeBarcode); }
    QString stickerBarcode() const;
    QString libraryVolumeTag() const { return get(m_libraryVolumeTag); }
    QString volumeSerialNumber() const { return get(m_volumeSerialNumber); }
    bool writeProtect() const { return get(m_writeProtect); }
    bool compressionEnabled() const { return get(m_compressionEnabled); }
    TapeFormatCompatibility tapeFormatCompatibility() const
    {
        return get(m_tapeFormatCompatibility);
    }
    /// Present for a Clarivo cartridge only.
    std::optional<QString> clarivoCartridgeID() const { return get(m_clarivoCartridgeID); }
    DeviceReport scsiDeviceInfo() const { return get(m_scsiDeviceInfo); }
    QString scsiDeviceState() const;
    QVariantMap tapeInfo() const;
    /// The volume-icon argument of a mount; empty when the icon is not installed.
    QString desktopIconPath() const;

    // These return whether anything changed.
    bool updateTapeName(const QString& name);
    bool updateTapeBarcode(const QString& barcode);
    bool updateTapeName(const QString& name, const QString& barcode);
    bool updateLibraryVolumeTag(const QString& tag);

    // The mounted volume

    QString volumeName() const { return get(m_volumeName); }
    /// Set from the mount until ltfs has written the index and ended.
    std::string mountPath() const { return get(m_mountPath); }
    bool hasVolume() const { return !mountPath().empty(); }
    /// Whether files have been added to the volume since its index was last written: until it is,
    /// a failing ltfs takes them away again. The transfers keep it; a new mount starts without.
    bool hasUnwrittenIndex() const { return m_hasUnwrittenIndex; }
    void setHasUnwrittenIndex(bool unwritten) { m_hasUnwrittenIndex = unwritten; }
    DriveType type() const { return get(m_type); }
    /// Null without a volume. Each index pass makes a new tree; once it is here, only the main
    /// thread may change it.
    std::shared_ptr<QVTLTFSSelectableFileItem> rootFileItem() const { return get(m_rootFileItem); }
    bool isIndexed() const;
    bool containsEmptyTape() const;
    /// What the cartridge held when it was last indexed. It outlasts the unmount, and goes with
    /// the cartridge: none for one that has not been read since it was loaded.
    std::optional<TapeContent> lastIndexedContent() const { return get(m_lastIndexedContent); }
    /// For a tape whose index was not written: what the walk saw is not what the tape holds.
    void forgetIndexedContent();

    quint64 fileSystemSize() const { return get(m_fileSystemSize); }
    quint64 fileSystemFreeSize() const { return get(m_fileSystemFreeSize); }
    float reservedTapeIndexPercentage() const { return m_reservedTapeIndexPercentage; }
    /// The free space less what is kept for the index. Like the used size, it is kUnknownSize until
    /// a volume has been measured.
    quint64 freeSizeInBytes() const;
    /// The size of what is selected, else of everything; while the drive is reserved, the estimate.
    quint64 usedSizeInBytes() const;
    quint64 estimatedSizeInBytesAfterQueuedTransfers() const { return get(m_estimatedSize); }
    void setEstimatedSizeInBytesAfterQueuedTransfers(quint64 size);
    /// Call it when the tree's selection has changed, to have the sizes shown anew.
    void contentSelectionChanged();
    void computeFileSystemSizeAndFreeSizeForMountPath(const std::string& path);
    void setFileSystemSizes(quint64 size, quint64 freeSize);

    // The items that the running index or catalogue pass has seen; coarse in whole thousands.
    quint64 indexCounter() const { return m_indexCounter; }
    quint64 indexCounterCoarse() const { return coarse(m_indexCounter); }
    quint64 catalogCounter() const { return m_catalogCounter; }
    quint64 catalogCounterCoarse() const { return coarse(m_catalogCounter); }

    // For the drive manager. Others change the state through QVTLTODriveManager::updateDrive().

    /// Returns whether the state changed.
    bool updateState(State state);
    /// Keeps the drive as it is, so that a state can be read and replaced in one step.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> lock() const
    {
        return std::unique_lock(m_mutex);
    }
    /// It is called, with the drive locked, on every change of active().
    void setActivityBlock(ActivityBlock block) { set(m_activityBlock, std::move(block)); }

    /// While a command or a volume has the drive, reports have no say in its state.
    bool isTaken() const { return isRunningCommand() || hasVolume(); }
    bool isRunningCommand() const { return get(m_isRunningCommand); }
    void setRunningCommand(bool running);

    void clearSCSIAndTapeProperties();
    void mountedWithVolumeName(QString name, const std::string& mountPath, DriveType type);
    void unmounted();

    /// Applies a report of the drive or of its robot.
    void updateSCSIDeviceInfo(const DeviceReport& report);
    /// Refreshes the volume data when that was asked for or the report shows another cartridge.
    /// Returns whether it did.
    bool checkFreshTape(const DeviceReport& report);
    void updateSCSIDeviceVolumeAttributes(const DeviceReport& report);
    void determineTapeFormatCompabilityWithInfo(const DeviceReport& report);
    bool shouldUpdateDriveStateFromSCSIDeviceState(SCSIDeviceState deviceState) const;
    static State driveStateFromSCSIDeviceState(SCSIDeviceState deviceState);
    static bool isWriteProtectWith(const DeviceReport& report);

    /// Walks the volume into a new tree, on the calling thread. After an error the old tree stays.
    Result<void> indexWithValidatePathBlock(const PathFilter& isValidPath, const Block& update,
                                            const std::stop_token& stop = {});
    /// Writes the tape's catalogue from the index just made, on the calling thread.
    Result<catalog::CatalogWrite> createCatalogWithUpdateBlock(const Block& update,
                                                               catalog::TapeCatalog& catalog);
    /// For a tape that has changed in these folders alone, as after an archive into them: walks
    /// only what QVTLTOTapeContentEnumerator::update() walks, keeping the rest of the tree, then
    /// brings the catalogue up to date where it changed, on the calling thread; the version of the
    /// catalogue as it was is made meanwhile by the catalogue itself. `beginCataloging` comes
    /// between the two passes, and ends the work when it returns false. The new tree is taken once
    /// the catalogue is written; after an error the old one stays.
    Result<catalog::CatalogWrite>
    updateIndexAndCatalog(const std::vector<std::string>& changedFolders,
                          const PathFilter& isValidPath, const Block& indexUpdate,
                          const Block& catalogUpdate, const std::function<bool()>& beginCataloging,
                          catalog::TapeCatalog& catalog, const std::stop_token& stop = {});

signals:
    void stateChanged(orvane::QVTLTODriveState state);
    void activeChanged(bool active);
    void nameChanged();
    void barcodeChanged();
    /// Serial number, write protection, compression, compatibility or Clarivo identifier.
    void tapePropertiesChanged();
    /// The volume's name and mount path.
    void volumeChanged();
    void rootFileItemChanged();
    /// The used and the free size.
    void sizesChanged();
    void isInLibraryChanged();
    void libraryRobotBusyChanged(bool busy);
    void driveTransferTypeChanged(int type);
    void disableFormatChanged(bool disabled);
    void catalogNoteChanged();
    void indexCounterCoarseChanged(quint64 count);
    void catalogCounterCoarseChanged(quint64 count);

private:
    static constexpr quint64 kCoarseStep = 1000;

    explicit QVTLTODrive(Identity identity);

    template <typename Value>
    Value get(const Value& member) const
    {
        const auto locked = lock();
        return member;
    }

    template <typename Value>
    void set(Value& member, Value value)
    {
        const auto locked = lock();
        member = std::move(value);
    }

    /// Stores a value that differs, and announces the change with these signal arguments.
    template <typename Value, typename... Arguments>
    bool change(Value& member, const std::type_identity_t<Value>& value,
                void (QVTLTODrive::*signal)(Arguments...), Arguments... arguments)
    {
        const auto locked = lock();
        if (member == value)
            return false;
        member = value;
        announce(signal, arguments...);
        return true;
    }

    template <typename... Arguments>
    void announce(void (QVTLTODrive::*signal)(Arguments...), Arguments... arguments)
    {
        emitOnMainThread([=](QVTLTODrive& drive) { (drive.*signal)(arguments...); });
    }

    void emitOnMainThread(std::function<void(QVTLTODrive&)> emitter);
    void changeActiveStateTo(bool active);
    void setRootFileItem(std::shared_ptr<QVTLTFSSelectableFileItem> root);
    static quint64 coarse(quint64 count) { return count - count % kCoarseStep; }
    void countItem(std::atomic<quint64>& counter, void (QVTLTODrive::*signal)(quint64));

    /// The tree after a walk of the changed folders alone, and what that walk listed and walked.
    struct ChangedTree {
        std::string mountPath;
        std::shared_ptr<QVTLTFSSelectableFileItem> tree;
        std::unordered_set<std::string> listedFolders;
        std::unordered_set<std::string> walkedFolders;
    };
    Result<ChangedTree> walkChangedFolders(const std::vector<std::string>& changedFolders,
                                           const PathFilter& isValidPath, const Block& update,
                                           const std::stop_token& stop);

    void applyRobotReport(const DeviceReport& report);
    void applyReportedState(const DeviceReport& report);
    void forgetCartridge();
    void updateSCSISenseErrorsWithInfo(const DeviceReport& report);
    bool isThereReportableErrorInInfo(const DeviceReport& report) const;
    void detectClarivo(const DeviceReport& report);

    const Identity m_identity;
    const float m_reservedTapeIndexPercentage;
    std::atomic<qint64> m_thunderboltSerial = 0;
    std::atomic<qint64> m_deviceSerial = 0;
    std::atomic<bool> m_needToCheckFreshTape = false;
    std::atomic<bool> m_hasUnwrittenIndex = false;
    std::atomic<quint64> m_indexCounter = 0;
    std::atomic<quint64> m_catalogCounter = 0;

    // Guards all that follows. It is recursive because lock() hands it out, and whoever holds it
    // calls the drive again: DriveControl::update() reads state() and calls updateState(), and so
    // do the drive manager's updateDrive(), TapeVolume, DriveTools and the windows' replaceState();
    // each of those members takes the lock once more.
    mutable std::recursive_mutex m_mutex;
    QString m_deviceName;
    QString m_deviceSerialNumber;
    QString m_driverVendorName;
    QString m_driverVersion;

    State m_state = State::Undetermined;
    ActivityBlock m_activityBlock;
    bool m_active = false;
    bool m_isRunningCommand = false;
    bool m_isInLibrary = false;
    bool m_libraryRobotBusy = false;
    bool m_disableFormat = false;
    QString m_catalogNote;
    bool m_catalogIsIncomplete = false;
    bool m_willIgnoreTapeUnformattedState = false;
    int m_driveTransferType = 0;

    QString m_tapeName;
    QString m_tapeBarcode;
    QString m_libraryVolumeTag;
    QString m_volumeSerialNumber;
    bool m_writeProtect = false;
    bool m_compressionEnabled = false;
    TapeFormatCompatibility m_tapeFormatCompatibility = TapeFormatCompatibility::Compatible;
    std::optional<QString> m_clarivoCartridgeID;
    DeviceReport m_scsiDeviceInfo;
    bool m_stateFollowsReport = false; // Until it does, a repeated report is not old news.
    QString m_scsiTestUnitReadySenseError;
    QString m_scsiLogSenseError;

    QString m_volumeName;
    std::string m_mountPath;
    DriveType m_type = DriveType::LTFS;
    std::shared_ptr<QVTLTFSSelectableFileItem> m_rootFileItem;
    /// What the catalogue pass reads, since the main thread changes the tree meanwhile.
    std::shared_ptr<const catalog::CatalogSnapshot> m_snapshotToCatalog;
    std::optional<TapeContent> m_lastIndexedContent;
    quint64 m_fileSystemSize = 0;
    quint64 m_fileSystemFreeSize = 0;
    mutable quint64 m_contentSize = 0; // The tree's answer, for the threads that may not ask it.
    mutable quint64 m_estimatedSize = 0;
};

} // namespace orvane
