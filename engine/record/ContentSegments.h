#pragma once

#include "engine/record/QVIFileInfoStruct.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

/// The file records of one transfer. One segment of them is in memory; all are in files of the
/// segment folder, which go with this object. Used by one step at a time.
///
/// Every failure also reaches contentFailed(), so a caller only has to stop.
class ContentSegments {
public:
    /// Planning saves and resets after this many records.
    static constexpr std::size_t kRecordsPerSegment = 10'000;

    /// `index` counts within the segment.
    using Block = std::function<void(QVIFileInfoStruct& info, std::size_t index, bool& stop)>;

    /// What each side of a verification reads. The entries point into the segment in memory.
    struct Sides {
        std::vector<const QVIFileInfoStruct*> source;
        std::vector<const QVIFileInfoStruct*> destination;
    };

    ContentSegments();
    ContentSegments(const ContentSegments&) = delete;
    ContentSegments& operator=(const ContentSegments&) = delete;
    virtual ~ContentSegments();

    static std::string contentSegmentBinariesDirectory();
    static void createContentSegmentBinariesDirectory();
    static void tearDownContentSegmentBinariesDirectory();

    std::size_t contentSegmentCount() const { return m_files.size(); }
    /// The saved segment that is in memory.
    std::optional<std::size_t> indexOfContentSegment() const { return m_loadedIndex; }
    /// For log lines: that segment counted from 1, or else the number saved so far.
    std::size_t contentSegmentNumber() const
    {
        return m_loadedIndex ? *m_loadedIndex + 1 : m_files.size();
    }

    /// The records in memory. Valid until the next append, reset or load.
    std::span<QVIFileInfoStruct> currentSegment() { return m_records; }
    /// Adds an empty record to those in memory.
    QVIFileInfoStruct& appendFileInfo() { return m_records.emplace_back(); }

    void resetContentSegment();
    /// Saves the records in memory as the next segment.
    Result<void> saveContentSegment();
    Result<void> loadContentSegmentAtIndex(std::size_t index);
    /// Writes the loaded segment back.
    Result<void> updateContentSegment();

    // The walks return true when they ended early: the block said stop, or a segment failed.

    bool enumerateCurrentContentSegment(const Block& block);
    bool enumerateContentSegmentAtIndex(std::size_t index, bool save, const Block& block);
    bool enumerateContent(const Block& block);
    /// Saves each segment after its walk, also after one that was stopped.
    bool modifyContent(const Block& block);
    /// Reads and rewrites every segment.
    void printContent();

    /// One entry per record in memory; a skipped record is an empty one with the status Skipped.
    Sides fetchSourceAndDestinationContent(
        const std::function<bool()>& shouldCancel,
        const std::function<bool(const QVIFileInfoStruct&)>& shouldSkip) const;

    /// Loads the last segment for the relative path of its last record.
    std::string pathOfLastItemInSpan();

    /// Forgets all records now and removes their files on another thread: they can be gigabytes.
    void discardContent();

protected:
    virtual void contentFailed(const Error&) {}

private:
    struct File {
        std::string path;
        std::size_t recordCount;
    };

    static void remove(const std::vector<File>& files);
    Result<void> write(const std::string& path) const;
    Result<void> read(const File& file);
    Result<void> reported(Result<void> result);
    bool walkAllSegments(bool save, const Block& block);

    const std::uint64_t m_identifier;
    std::vector<QVIFileInfoStruct> m_records;
    std::vector<File> m_files;
    std::optional<std::size_t> m_loadedIndex;
};

} // namespace orvane
