#pragma once

#include "platform/Lifetime.h"
#include "platform/OneShot.h"
#include "platform/Queues.h"
#include "tapekit/base/DriveErrors.h"
#include "tapekit/base/DriveNotifications.h"
#include "tapekit/base/LTFSArguments.h"
#include "tapekit/catalog/TapeCatalog.h"
#include "tapekit/drives/LibraryElements.h"
#include "tapekit/drives/QVTLTODrive.h"
#include "tapekit/ltfs/QVTLTOCommandOutputLine.h"

#include <atomic>
#include <map>
#include <set>

namespace orvane {

class DriveControl;
class DriveTools;
class QVTLTFSRequest;
class QVTLTODeviceMonitor;
enum class MAMAttributeType;

/// The key under which a failed Clarivo analysis returns its Error.
inline const QString kClarivoAnalysisErrorKey = "error";

/// The hub of the tape kit: it knows the drives, follows their devices and volumes, and runs every
/// command on them. The application makes, starts and destroys it on the main thread; all else may
/// be called on any thread.
///
/// Blocks, output lines and completions are optional. Unless noted they come later, through the
/// main queue and after the drive's signals, and a completion comes exactly once. The synchronous
/// operations block, so they are not for the main thread, but they do not need its event loop.
///
/// Destroying the manager unmounts nothing, since ltfs can do without us. It drops the completions
/// still to come, and synchronous operations that are waiting return an error.
class QVTLTODriveManager {
public:
    using Drives = std::vector<QVTLTODrivePtr>;
    using DriveBlock = QVTLTODrive::Block;
    using OutputBlock = std::function<void(const QVTLTOCommandOutputLine&)>;

    QVTLTODriveManager();
    ~QVTLTODriveManager();

    /// Call it once, after the blocks are set. The drives that are present are added at once.
    void startMonitoring();

    // The drives, in the order they appeared

    Drives drives() const;
    QVTLTODrivePtr driveWithSCSIUID(const QString& scsiUID) const;
    Drives drivesWithSCSIUIDs(const QStringList& scsiUIDs) const;
    /// The mounted drives that are free, or reserved for this type.
    Drives candidateDrivesForTransferType(int type) const;

    /// Sets a state, and switches polling to suit it. A drive whose volume has gone meanwhile is
    /// not put back into a mounted state.
    void updateDrive(const QVTLTODrivePtr& drive, QVTLTODriveState state);

    static bool shouldPollSCSIDeviceForState(QVTLTODriveState state)
    {
        return traitsOfDriveState(state).polled;
    }

    // What the application hears

    /// These blocks run on the main thread, right after drives() has changed. The token removes
    /// them.
    QString addDriveAddedBlock(DriveBlock block);
    QString addDriveRemovedBlock(DriveBlock block);
    void removeDriveAddedBlock(const QString& token);
    void removeDriveRemovedBlock(const QString& token);

    /// A mounted tape has been indexed and catalogued.
    void setDriveMountedBlock(DriveBlock block) { setBlock(&Blocks::mounted, std::move(block)); }
    /// A volume has gone, for whatever reason, and its ltfs has ended.
    void setDriveUnmountedBlock(DriveBlock block)
    {
        setBlock(&Blocks::unmounted, std::move(block));
    }
    /// True when the first drive becomes active, false when the last one is idle again.
    void setDriveActivityToggleBlock(std::function<void(bool)> block)
    {
        setBlock(&Blocks::activityToggle, std::move(block));
    }
    /// Asked on the main thread. That vendor's tools have no device list.
    void setIsLTFSVendorHP(std::function<bool()> block)
    {
        setBlock(&Blocks::isVendorHP, std::move(block));
    }

    // These run on other threads: the first three for every item of an index or catalogue pass.
    void setDriveUpdateIndexBlock(DriveBlock block)
    {
        setBlock(&Blocks::updateIndex, std::move(block));
    }
    void setDriveUpdateCatalogBlock(DriveBlock block)
    {
        setBlock(&Blocks::updateCatalog, std::move(block));
    }
    void setIsValidDriveIndexBlock(QVTLTODrive::PathFilter block)
    {
        setBlock(&Blocks::isValidIndexPath, std::move(block));
    }
    void setDriveTypeForTapeType(std::function<DriveType(int)> block)
    {
        setBlock(&Blocks::driveTypeForTapeType, std::move(block));
    }

    // The LTFS tools. The drive takes the command's state before the call returns; one that is
    // mounted or runs another command refuses. The keys of the arguments are in LTFSArguments.h.

    /// Completes when the volume is there; indexing and cataloguing follow. The output goes on for
    /// as long as the volume is mounted.
    void mountDrive(const QVTLTODrivePtr& drive, const QVariantMap& arguments, OutputBlock output,
                    Completion<> complete);
    /// After a success the drive stays Formatting until it is mounted.
    void formatDrive(const QVTLTODrivePtr& drive, const QVariantMap& arguments, OutputBlock output,
                     Completion<> complete);
    void syncDrive(const QVTLTODrivePtr& drive, const QVariantMap& arguments, OutputBlock output,
                   Completion<> complete);
    void fullRecoverDrive(const QVTLTODrivePtr& drive, const QVariantMap& arguments,
                          OutputBlock output, Completion<> complete);
    void enableEjectDrive(const QVTLTODrivePtr& drive, OutputBlock output, Completion<> complete);
    void launchCommand(QVTLTODriveCommand command, const QVTLTODrivePtr& drive,
                       const QVariantMap& arguments, OutputBlock output, Completion<> complete);

    /// Succeeds once ltfs has written the index and ended well. If ltfs failed or died, this and
    /// every later attempt answers indexNotWrittenError(), until the tape is repaired or replaced.
    void unmountDrive(const QVTLTODrivePtr& drive, Completion<> complete);
    Result<void> synchronousUnmountDrive(const QVTLTODrivePtr& drive);

    Result<void> synchronousIndexAndCatalogDrive(const QVTLTODrivePtr& drive);
    /// The tapes' catalogues, which are written only through these.
    catalog::TapeCatalogs& catalogs() { return m_catalogs; }
    /// The same for a tape that has changed in these folders alone, as after an archive into them:
    /// only what changed is walked and catalogued (QVTLTODrive::updateIndexAndCatalog()). When that
    /// fails, the whole tape is. Says when the catalogue as it was could not be kept in its
    /// history.
    Result<catalog::CatalogWrite>
    synchronousUpdateIndexAndCatalogDrive(const QVTLTODrivePtr& drive,
                                          const std::vector<std::string>& folders);

    // The cartridge

    void loadDrive(const QVTLTODrivePtr& drive, Completion<> complete);
    /// Refused while the volume is mounted.
    void unloadDrive(const QVTLTODrivePtr& drive, Completion<> complete);
    Result<void> synchronousUnloadDrive(const QVTLTODrivePtr& drive);
    /// The new name goes under kQVTLTORenameArgumentNameKey; the drive learns it from its next
    /// report.
    void renameDrive(const QVTLTODrivePtr& drive, const QVariantMap& arguments,
                     Completion<> complete);
    /// For after a format: stamps the cartridge, and gives a Clarivo one its calibration back.
    /// Despite its name it returns at once.
    void saveOrvaneAsApplicationVendorSynchronously(const QVTLTODrivePtr& drive,
                                                    Completion<> complete);
    void saveArchiveDateToMAM(const QVTLTODrivePtr& drive, Completion<> complete);
    /// The kORVClarivo… scores, or else kClarivoAnalysisErrorKey. Empty for another kind of
    /// cartridge.
    QVariantMap synchronousAnalyzeClarivo(const QVTLTODrivePtr& drive);

    // The library around a drive, which must be idle. LibraryElements.h searches the list.

    void fetchLibraryElementListFromDrive(const QVTLTODrivePtr& drive,
                                          Completion<SCSILibraryElementList> onReceived);
    Result<SCSILibraryElementList>
    synchronousFetchLibraryElementListFromDrive(const QVTLTODrivePtr& drive);
    /// A move out of the drive is refused while its volume is mounted.
    void moveLibraryElementOnDrive(const QVTLTODrivePtr& drive, int fromAddress, int toAddress,
                                   Completion<> complete);
    Result<void> synchronousMoveLibraryElementOnDrive(const QVTLTODrivePtr& drive, int fromAddress,
                                                      int toAddress);
    /// The drive's own element in a list of its library, told by the serial numbers that the drive
    /// has given; none when that cannot be told.
    std::optional<SCSILibraryElement>
    driveLibraryElementFromArray(const QVTLTODrive& drive,
                                 const SCSILibraryElementList& elements) const;

    /// How long the end waits for a mount under way before it ends the mount's ltfs.
    static constexpr auto kPatienceWithMountsAtQuit = 60s;

    /// From now on no LTFS tool starts: a tape mounted after the end has unmounted them all would
    /// stay mounted without us. Commands fail with quittingError() instead. Nothing undoes it.
    /// A forced quit waits for no mount under way.
    void beginQuitting(bool isForced = false)
    {
        m_mountPatience =
            isForced ? Clock::Duration(0) : Clock::Duration(kPatienceWithMountsAtQuit);
        m_isQuitting = true;
    }

    // The mounts directory. Both operations block until the indexes are written.

    /// Unmounts what an earlier run has left. Call it before startMonitoring().
    static void unmountVolumesInMountsDirectory();
    /// Unmounts every tape, and returns whether that worked. The directory itself stays.
    bool ejectDrivesAndRemoveMountsDirectory();
    static std::string mountsPath();
    static std::string mountPathForDrive(const QVTLTODrive& drive);

    /// The tape type of a volume, for the block that makes a drive type of it. There is only one.
    static int typeForMountName(const QString&, const std::string&) { return 0; }

private:
    struct Blocks {
        std::map<QString, DriveBlock> added;
        std::map<QString, DriveBlock> removed;
        DriveBlock mounted;
        DriveBlock unmounted;
        DriveBlock updateIndex;
        DriveBlock updateCatalog;
        std::function<void(bool)> activityToggle;
        std::function<bool()> isVendorHP;
        QVTLTODrive::PathFilter isValidIndexPath;
        std::function<DriveType(int)> driveTypeForTapeType;
    };

    template <typename Block>
    void setBlock(Block Blocks::*slot, Block block)
    {
        const std::scoped_lock lock(m_mutex);
        m_blocks.*slot = std::move(block);
    }

    /// Makes a callback for any thread out of an optional one for the main thread.
    template <typename... Arguments>
    std::function<void(Arguments...)> onMain(std::function<void(Arguments...)> function) const
    {
        if (!function)
            return [](Arguments...) {};
        return [guarded = m_lifetime.guard(std::move(function))](Arguments... arguments) {
            runOnMain([call = guarded, arguments...]() mutable { call(arguments...); });
        };
    }

    /// Calls the block that the slot holds when its turn on the main queue comes.
    template <typename Block, typename Argument>
    void callOnMain(Block Blocks::*slot, Argument argument) const
    {
        runOnMain(m_lifetime.guard([=, this] {
            if (const Block block = blocks().*slot)
                block(argument);
        }));
    }

    /// Starts an operation and waits for the completion that it is given.
    template <typename T = void>
    Result<T> await(const std::function<void(Completion<T>)>& start) const
    {
        const std::stop_token ending = m_ending.get_token();
        const OneShot<Result<T>> answer;
        m_lifetime.guard(start)(answer);
        return answer.wait(ending).value_or(posixFailure(ECANCELED));
    }

    Blocks blocks() const;

    void driveAdded(const QVTLTODrivePtr& drive);
    void driveRemoved(const QVTLTODrivePtr& drive);
    void announceDrive(std::map<QString, DriveBlock> Blocks::*slot, const QVTLTODrivePtr& drive);
    void driveActivityChanged(quint64 hash, bool active);

    /// Gives the report to the drive that it names; a robot's own identifier plays no part.
    void updateDriveWithSCSIUID(const QString& scsiUID, const DeviceReport& report);
    void updateLibraryElementsOnDrive(const QVTLTODrivePtr& drive);
    void requestLTFSDeviceList();
    QVTLTODrivePtr driveForListedDevice(const QVariantMap& info) const;
    void matchDrivesWithSCSIDeviceListInfos(const QList<QVariantMap>& infos);

    QVTLTODrivePtr driveForMountPath(const std::string& path) const;
    void driveMounted(const QVTLTODrivePtr& drive);
    Result<void> indexAndCatalog(const QVTLTODrivePtr& drive, bool catalogsEmptyTape);
    void followCatalogState(const QVTLTODrivePtr& drive);
    Result<void> catalog(const QVTLTODrivePtr& drive);

    // These complete on whichever thread has the answer.
    void loadOrUnload(QVTLTODriveCommand command, const QVTLTODrivePtr& drive,
                      const Completion<>& complete);
    void writeAttribute(const QVTLTODrive& drive, MAMAttributeType type, const QString& value,
                        Completion<> complete);
    void fetchElements(const QVTLTODrivePtr& drive,
                       const Completion<SCSILibraryElementList>& complete);
    void moveElement(const QVTLTODrivePtr& drive, int from, int to, const Completion<>& complete);

    mutable std::mutex m_mutex; // Guards the next three. Never lock a drive while holding it.
    Drives m_drives;
    std::set<quint64> m_activeDrives;
    Blocks m_blocks;

    /// Before the lifetime, so that its versions in the making end after every call that began one.
    catalog::TapeCatalogs m_catalogs;
    std::stop_source m_ending;
    std::atomic<bool> m_isQuitting = false;
    std::atomic<Clock::Duration> m_mountPatience = Clock::Duration(kPatienceWithMountsAtQuit);
    Lifetime m_lifetime; // The destructor ends it first.
    std::unique_ptr<DriveControl> m_control;
    std::unique_ptr<DriveTools> m_tools;
    std::unique_ptr<QVTLTFSRequest> m_ltfsRequest;
    std::unique_ptr<QVTLTODeviceMonitor> m_deviceMonitor;
    NotificationCenter::Token m_deviceListObserver;
};

} // namespace orvane
