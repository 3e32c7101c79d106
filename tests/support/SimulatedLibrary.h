#pragma once

#include "simulator/model/LibraryFolder.h"
#include "simulator/model/Reports.h"
#include "tests/support/TemporaryFolder.h"

#include <QVariantMap>

#include <filesystem>
#include <map>
#include <string>

namespace orvane::sim {
class Volume;
}

namespace orvane::test {

/// A running simulator in a folder of its own, which is ORVANE_SYSROOT while the object lives.
/// Declare it before the objects under test, so that it ends after them: it then ends every LTFS
/// tool and clears their mounts. The simulator also ends when the test crashes.
///
///     SimulatedLibrary library({
///         .drives = {{.changer = sim::ChangerDescription{}}},
///         .cartridges = {{.barcode = "SIM001L8", .place = sim::inDrive(), .volumeName = "Day 1"},
///                        {.barcode = "SIM002L8", .place = sim::inSlot(0), .clarivo = true}},
///     });
///
/// Every call has taken effect when it returns, and may be made from any thread. One that the
/// simulator refuses throws std::runtime_error, which fails the test.
class SimulatedLibrary {
public:
    /// Contents by path below the volume's root, such as "Day 1/A001.mov".
    using Files = std::map<std::string, std::string>;

    explicit SimulatedLibrary(
        const sim::LibraryDescription& description = sim::LibraryDescription::standard());
    ~SimulatedLibrary();
    SimulatedLibrary(const SimulatedLibrary&) = delete;
    SimulatedLibrary& operator=(const SimulatedLibrary&) = delete;

    static std::string program(); ///< The path of orvane-sim.

    QString root() const;
    QString toolPath(const QString& name) const; ///< "ltfs", "mkltfs" or "ltfsck".
    void restart();                              ///< The cartridges stay as and where they are.

    // Looking

    sim::DriveStatus drive(int number = 0) const;
    sim::CartridgeStatus cartridge(const QString& barcode) const;
    int elementAddress(sim::Place place) const;
    std::optional<QByteArray> attribute(const QString& barcode, int identifier) const;
    int runningTools() const;
    std::vector<sim::TraceEntry> trace() const;
    std::vector<sim::TraceEntry> commands(sim::Opcode opcode) const;
    std::vector<sim::TraceEntry> toolRuns(sim::Tool tool) const;
    void clearTrace();

    // The operator's hands

    /// Takes the cartridge from wherever it is. In a drive it starts to load.
    void insert(const QString& barcode, sim::Place place = sim::inDrive());
    void remove(const QString& barcode);
    void setWriteProtected(const QString& barcode, bool isProtected);
    void setAttribute(const QString& barcode, int identifier, const QByteArray& value);
    void eraseAttribute(const QString& barcode, int identifier);

    /// A drive comes and goes with its changer. It gets the lowest free sg number unless told one.
    void plugDrive(int number = 0, std::optional<int> node = {});
    void unplugDrive(int number = 0);
    void plugEnclosure(int number = 0);
    void unplugEnclosure(int number = 0);

    // The files of a formatted cartridge

    /// Pre-fills a cartridge that is not mounted. A path that ends in "/" is an empty folder.
    void addFiles(const QString& barcode, const Files& files);
    /// Likewise, with what a folder holds: files, folders and links, with their times.
    void addFolder(const QString& barcode, const std::filesystem::path& source,
                   const std::string& destination = {});
    /// Gives a cartridge that is not mounted a copy of a volume that Volume::format() and addFile()
    /// made elsewhere, its name included: a large one is then made only once.
    void copyVolume(const QString& barcode, const std::filesystem::path& volume);
    /// The regular files in the last index written: what would survive a power cut.
    Files storedFiles(const QString& barcode) const;
    /// Copies everything in the last index written into a folder.
    void extract(const QString& barcode, const std::filesystem::path& destination) const;

    /// Mounts the cartridge in a drive without the product's help, and returns the mount point.
    std::filesystem::path mount(int drive = 0, const QStringList& options = {});
    /// Unmounts it and waits until ltfs has gone.
    void unmount(int drive = 0);

    // SCSI faults

    void inject(const sim::CommandFault& fault);
    void failNextCommand(sim::Device device, sim::Opcode opcode, sim::Sense sense, int count = 1);
    void setRobotBusy(int drive, bool busy);
    void setAccessDenied(int drive, bool denied); ///< Opening its nodes gives EACCES.
    /// A parameter of log page 0x3E, 4 or 8 bytes wide. Unless set, skips are 16 and data sets
    /// 1024; every calibration value of a Clarivo cartridge is 1/32, so each quality is 1.5.
    void setErrorCounter(int drive, int parameter, quint64 value, int width = 8);

    // Faults of the LTFS tools. A silent failure is {.exitStatus = 1}; an empty device list is
    // {.tool = Tool::DeviceList, .exitStatus = 1}.

    void inject(const sim::ToolFault& fault);
    /// Makes the ltfs that has this drive mounted print a line now.
    void printLine(int drive, const QByteArray& line, bool split = false);
    /// Sends SIGKILL to the tool that holds this drive and waits until it has gone.
    void killTool(int drive = 0);

    // Faults of a cartridge, mounted or not yet

    void inject(const QString& barcode, const sim::MountFault& fault);
    void failNthOperation(const QString& barcode, qint64 nth, sim::Effect effect);
    /// Every such operation on the item whose path ends in `path` gives EIO.
    void failPath(const QString& barcode, const QString& path, sim::Operation operation);
    /// EROFS midway, ENOSPC early, a pause or a kill, at the write that would pass `bytes`.
    void failAfterWriting(const QString& barcode, qint64 bytes, sim::Effect effect);
    /// Damages the file whose path ends in `path`, now or as soon as it has that byte. The page
    /// cache is left alone.
    void flipStoredByte(const QString& barcode, const QString& path, qint64 offset = 0);
    bool faultFired(const QString& barcode) const;
    void setSpeedLimit(const QString& barcode, qint64 bytesPerSecond); ///< 0 lifts it.
    void setIndexDelay(const QString& barcode, std::chrono::milliseconds delay);
    void setIndexFails(const QString& barcode, bool fails);

    /// Lifts every fault, limit and delay, and the full or read-only state that a fault caused.
    void clearFaults();

    /// The control interface itself, as the command line has it.
    QVariantMap control(const QString& command, const QVariantMap& arguments = {}) const;

private:
    void start();
    sim::Volume volumeToFill(const QString& barcode) const;

    sim::LibraryDescription m_description;
    TemporaryFolder m_temporary;
    sim::LibraryFolder m_folder;
    std::optional<QByteArray> m_previousSysroot;
};

} // namespace orvane::test
