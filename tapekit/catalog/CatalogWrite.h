#pragma once

#include "platform/Error.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orvane::catalog {

/// Called when a version that a write began fails once the write has returned, from the thread
/// that made it: the write could not say it any more.
using VersionFailed = std::function<void(const Error&)>;

/// How a version that a write began ends, which is often after the write has returned. Shared by
/// the version in the making and whoever is to hear of its failure; for any thread.
class VersionOutcome {
public:
    /// Why the version has failed, when it has by now; otherwise `failed` is called, from the
    /// version's thread, should it fail later. Whichever it is, a failure is told once.
    std::optional<Error> reportFailure(VersionFailed failed);

    /// By the version: it has failed, and will not be kept.
    void fail(const Error& error);
    /// By the version, once at its end.
    void end(const Result<std::string>& kept);

private:
    std::mutex m_mutex;
    std::optional<Error> m_error;
    bool m_told = false;
    VersionFailed m_failed;
};

/// An element that a write could not make as the tape has it, or could not take out where the
/// tape no longer has it: the catalogue then says less, or more, than the tape holds.
struct CatalogLack {
    /// Below the catalogue folder, as the element is named there ("Day/what?.mov"); empty for the
    /// catalogue folder itself.
    std::string path;
    Error error;
};

/// What a write of a tape's catalogue left undone. Every write of TapeCatalog and TapeCatalogs
/// returns one, and its caller must say it where the user looks: the catalogue is "up to date"
/// only when isUpToDate(), and otherwise describe() names what it lacks. A plain value, for one
/// thread at a time; the writers collect into it through LackCollector.
class [[nodiscard]] CatalogWrite {
public:
    /// How many lacks are kept by path; the rest are only counted.
    static constexpr std::size_t kListedLacks = 10;

    /// Why the catalogue as it was is not kept in its history, when it is not, as far as the
    /// write knows when it returns.
    std::optional<Error> versionMissed;
    /// The version that the write began and that is still in the making, to hear of its end;
    /// none when there is none.
    std::shared_ptr<VersionOutcome> version;
    /// Holds that version's copy of the folders that the write left alone, a million links on a
    /// full tape, until every copy of it is gone: whoever the write was for keeps it while the
    /// work that follows goes on, whose syncs would otherwise wait for the disk to take those
    /// links too. Empty when nothing is held.
    std::shared_ptr<const void> versionHold;

    /// Whether every element was written (or taken out) as the tape has it. The version is apart.
    bool isUpToDate() const { return m_lackCount == 0; }
    /// Whether nothing at all is left undone, the version included.
    bool isWhole() const { return isUpToDate() && !versionMissed; }
    std::size_t lackCount() const { return m_lackCount; }
    /// The first kListedLacks of them, in the order they were met.
    const std::vector<CatalogLack>& lacks() const { return m_lacks; }
    /// The first lack for want of room on the disk, whether it is listed or only counted: such a
    /// write stopped short of the tape, rather than missing what the file system cannot hold.
    const std::optional<Error>& lackOfRoom() const { return m_lackOfRoom; }
    /// Whether any lack is a name that the disk took for another (isNameMet()); of one made
    /// again from what was kept, whether any of the listed lacks is.
    bool hasNameMet() const { return m_hasNameMet; }

    /// `count` is the items that the element stands for: a folder's own and those below it.
    void addLack(std::string path, Error error, std::size_t count = 1);
    /// Adds the other's lacks, their paths below `folder` (a path below the catalogue folder), and
    /// takes its missed version when this has none.
    void merge(const CatalogWrite& other, const std::string& folder = {});

    /// How many lacks lie in each folder, by its path below the catalogue folder ("" for the
    /// catalogue folder itself, and for the lack of the whole catalogue). They add up to
    /// lackCount(); they tell which lacks a later write that mirrors a folder anew has mended.
    const std::map<std::string, std::size_t>& lacksByFolder() const { return m_byFolder; }
    /// Forgets the lacks in the folder (`withBelow`: and in every folder below it), which a later
    /// write has made again: it has its own lacks.
    void forgetFolder(const std::string& folder, bool withBelow);
    /// One made again from what was kept of another: its listed lacks and its count by folder.
    static CatalogWrite fromKept(std::vector<CatalogLack> listed,
                                 std::map<std::string, std::size_t> byFolder);

    /// "The catalogue lacks 3 of the tape's items: Day/what?.mov (Invalid argument), …", or
    /// empty when it is up to date. For the row, the tile and the log.
    QString describeLacks() const;

private:
    std::vector<CatalogLack> m_lacks;
    std::size_t m_lackCount = 0;
    std::optional<Error> m_lackOfRoom;
    std::map<std::string, std::size_t> m_byFolder;
    bool m_hasNameMet = false;
};

/// Gathers the lacks of one write from the threads that make its elements.
class LackCollector {
public:
    LackCollector() = default;
    LackCollector(const LackCollector&) = delete;
    LackCollector& operator=(const LackCollector&) = delete;

    /// `path` and `count` as for CatalogWrite::addLack().
    void add(std::string path, Error error, std::size_t count = 1);
    void add(const CatalogWrite& write, const std::string& folder = {});
    CatalogWrite take();

private:
    std::mutex m_mutex;
    CatalogWrite m_write;
};

/// Whether the error says that the disk is full, for everyone or for the user alone.
bool isOutOfRoom(const Error& error);

/// The error of an element that is not made because the catalogue's disk takes its name for
/// another's that it holds (by case, or by the form of its accents), so that the two would be one.
Error nameMet(const std::string& name);
bool isNameMet(const Error& error);

/// The words for a version that cannot be kept, which a user can act on: where the history is,
/// and what to do. For the row, the tile and the log.
QString describeVersionMissed(const Error& error, const std::string& catalogPath);

} // namespace orvane::catalog
