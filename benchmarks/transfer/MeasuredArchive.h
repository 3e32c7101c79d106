#pragma once

#include <QStringList>

#include <string>
#include <vector>

namespace orvane::test {
class SimulatedLibrary;
}

namespace orvane::bench {

/// The first argument of the process that measureArchive() starts.
inline const QString kArchiveOption = QStringLiteral("--archive");

struct ArchiveRequest {
    std::string folder;
    std::string checksum = "xxhash64be";
    qint64 bytesPerSecond = 0; ///< 0 means no limit.
    /// Empty files that the tape holds before the archive, in folders of a thousand.
    std::size_t itemsOnTape = 0;
    /// How many times the folder is archived, each time onto a tape of its own.
    int repeats = 1;
};

struct ArchiveFigures {
    double totalSeconds = 0; ///< From the request to the end, the logs and the hash list included.
    double copySeconds = 0;
    double verifySeconds = 0;
    double reindexSeconds = 0; ///< Re-index and catalogue.
    double peakBytes = 0;      ///< Until the end.
    /// A re-index and catalogue of the whole tape, made before the archive when it holds items.
    double wholeTapeSeconds = 0;
    /// Mounting, indexing and cataloguing that tape, and the memory that its tree took.
    double openSeconds = 0;
    double bytesPerItemOnTape = 0;
    /// The resident size at the end of each archive.
    std::vector<double> residentBytes;
};

/// Puts that many empty files on a cartridge that is not mounted, in folders of a thousand.
void fillTape(test::SimulatedLibrary& library, const QString& barcode, std::size_t items);

/// Archives the folder to a simulated tape, in a process of its own so that the memory is this
/// transfer's alone.
ArchiveFigures measureArchive(const ArchiveRequest& request);

/// The main() of that process.
int runMeasuredArchive(const QStringList& arguments);

} // namespace orvane::bench
