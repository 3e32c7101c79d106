#pragma once

#include <QStringList>

#include <string>

namespace orvane::bench {

/// The first argument of the process that measureArchive() starts.
inline const QString kArchiveOption = QStringLiteral("--archive");

struct ArchiveFigures {
    double totalSeconds = 0; ///< From reading the source's folders to the end of the verification.
    double copySeconds = 0;
    double verifySeconds = 0;
    double peakBytes = 0; ///< Until the logs are written.
};

/// Archives the folder to a fresh simulated tape, in a process of its own so that the peak memory
/// is this transfer's alone. A speed limit of 0 means none.
ArchiveFigures measureArchive(const std::string& folder, const std::string& checksum = "xxhash64be",
                              qint64 bytesPerSecond = 0);

/// The main() of that process.
int runMeasuredArchive(const QStringList& arguments);

} // namespace orvane::bench
