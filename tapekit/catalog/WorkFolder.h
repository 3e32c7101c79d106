#pragma once

// Private to its folder: a catalogue is written only through its TapeCatalog, which keeps the
// versions whole.

#include "platform/Error.h"

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace orvane::catalog {

/// The folder of a catalogue root (kUnfinishedVersionsName) in which the program makes what is not
/// yet in place, and keeps the marks of what a kill may leave half done, so that nothing half
/// made is ever taken for a state of a tape. Each part holds, by the catalogue folder's name:
///
/// - Versions: a version being copied ("Demo (SIM001)", "Demo (SIM001) 2", …);
/// - Writing: the new catalogue of a mount, until it is swapped in whole;
/// - SetAside: the catalogue it replaced, on its way into the history;
/// - Swapping: an empty mark, while a swap that takes two renames is under way;
/// - Updating: an empty mark, while an archive brings the catalogue up to date in place, which
///   makes the catalogue no state of the tape until the next mount writes it anew.
///
/// The folder does not stay for good: it goes, with its empty parts, once no write uses it. Owned
/// by TapeCatalogs, for any thread: each write of a catalogue holds a Use of the root from before
/// it makes a part until it is done with it, and a version one until it is in its history, so
/// that one catalogue's tidying never takes a part from under another's work, which has made it
/// and not yet put anything in it.
class WorkFolder {
public:
    enum class Part { Versions, Writing, SetAside, Swapping, Updating };

    /// Keeps the root's work folder and its parts while it lives; the last Use of the root to end
    /// removes them when they are empty. Movable; an empty one holds nothing.
    class Use {
    public:
        Use() = default;
        Use(Use&& other) noexcept;
        Use& operator=(Use&& other) noexcept;
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        ~Use();

    private:
        friend class WorkFolder;
        Use(WorkFolder& owner, std::string root);
        void release();

        WorkFolder* m_owner = nullptr;
        std::string m_root;
    };

    WorkFolder() = default;
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    /// A Use of the work folder of the root.
    Use use(const std::string& root);

    /// Where the catalogue's item of that part lies (see VersionPlace for the versions).
    static std::string pathOf(const std::string& catalogPath, Part part);
    static std::string partPath(const std::string& catalogPath, Part part);

    /// Makes the part's folder, and the work folder, private: the read-only volume does not show
    /// them.
    Result<void> prepare(const std::string& catalogPath, Part part);
    /// Whether the catalogue bears the mark.
    static bool isMarked(const std::string& catalogPath, Part mark);
    Result<void> mark(const std::string& catalogPath, Part mark);
    /// Takes the mark away, and the work folder with it when that is then empty and unused.
    void unmark(const std::string& catalogPath, Part mark);

    /// Before the first write in `root` of this run: completes a swap that a kill cut in two,
    /// moves a catalogue set aside into its history, and removes every version and catalogue that
    /// was still being made. The marks of updates stay, for the next mount. Once for each root.
    void recover(const std::string& root);

private:
    Result<void> prepareLocked(const std::string& catalogPath, Part part);
    void recoverSwap(const std::string& root, const std::string& name);
    void release(const std::string& root);
    void tidyLocked(const std::string& root);

    std::mutex m_mutex;
    std::set<std::string> m_recovered;
    /// The Uses of each root that has any.
    std::map<std::string, int> m_uses;
};

} // namespace orvane::catalog
