#pragma once

#include "tests/support/TemporaryFolder.h"

#include <QStringList>

#include <string>
#include <vector>

namespace orvane::test {
class SimulatedLibrary;
}

namespace orvane::bench {

/// The first argument of the process that measureArchive() starts.
inline const QString kArchiveOption = QStringLiteral("--archive");

/// Empty files in folders of a thousand, as a tape holds them before an archive. They are put in a
/// volume of their own once, and that is copied onto each tape, since a million take a while.
class FilledVolume {
public:
    explicit FilledVolume(std::size_t items);

    std::size_t items() const { return m_items; }
    const std::string& path() const { return m_folder.path(); }

private:
    test::TemporaryFolder m_folder;
    std::size_t m_items;
};

struct ArchiveRequest {
    std::string folder;
    /// Another build of this benchmark that archives in its stead; empty for this one.
    std::string program;
    std::string checksum = "xxhash64be";
    qint64 bytesPerSecond = 0; ///< 0 means no limit.
    /// What the tape holds before the archive; null for nothing.
    const FilledVolume* onTape = nullptr;
    /// Whether a re-index of that whole tape is timed too, before the archive.
    bool timesWholeTape = false;
    /// Whether the archive is asked for once the catalogue's work in the background is done and
    /// the disk has written out what it wrote, as after a user has looked for what to archive,
    /// rather than at once.
    bool afterAPause = false;
    /// How many times the folder is archived, each time onto a tape of its own.
    int repeats = 1;
    /// When given, archived onto the same tape as soon as the first archive has ended, as a second
    /// archive that was queued behind it; the figures are then this one's.
    std::string thenFolder;
    /// Whether the figures are those of retrieving the whole tape into an empty folder, once the
    /// archive has put the folder on it.
    bool retrieves = false;
};

struct ArchiveFigures {
    double totalSeconds = 0; ///< From the request to the end, the logs and the hash list included.
    double copySeconds = 0;
    double verifySeconds = 0;
    double reindexSeconds = 0; ///< Re-index and catalogue.
    double peakBytes = 0;      ///< Until the end.
    /// A re-index and catalogue of the whole tape, made before the archive when it holds items.
    double wholeTapeSeconds = 0;
    /// Mounting, indexing and cataloguing that tape, and the memory that its tree took: once it
    /// is open, and at the most while it opened.
    double openSeconds = 0;
    double bytesPerItemOnTape = 0;
    double peakBytesPerItemOnTape = 0;
    /// The resident size at the end of each archive.
    std::vector<double> residentBytes;
    /// When each step of the last archive began, and when its work in the background ended, in
    /// seconds from the start of its clock, so that a slow round shows where its time went.
    std::string stages;
};

/// Gives a cartridge that is not mounted what the volume holds.
void fillTape(test::SimulatedLibrary& library, const QString& barcode, const FilledVolume& volume);

/// Archives the folder to a simulated tape, in a process of its own so that the memory is this
/// transfer's alone, once the disk has written out what the archives before left to it.
ArchiveFigures measureArchive(const ArchiveRequest& request);

/// The main() of that process.
int runMeasuredArchive(const QStringList& arguments);

} // namespace orvane::bench
