#pragma once

// Private to its folder: a catalogue is written only through its TapeCatalog, which keeps the
// versions whole.

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// What a full disk, a file system that cannot hold a name, another file system in the way or a
// kill does to the catalogue's writes, at a chosen one of them: the tests' way to reach the paths
// that only such faults take.

namespace orvane::catalog {

namespace faults {

enum class Write {
    Element,      ///< an element of a catalogue, by the mirror or an update
    VersionEntry, ///< a folder or link of a version in the making
    IntoHistory,  ///< a version's move into the history
    VersionStart, ///< the making of a version's own folder in the work folder
    Exchange,     ///< the exchange of a catalogue written anew with the one in its place
    PutInPlace,   ///< the rename of a catalogue written anew into its place, once the old one
                  ///< is set aside
};

struct Fault {
    Write write = Write::Element;
    /// The first write that fails, counting from 1 the writes of that kind (of that name, when
    /// one is given) since inject().
    std::size_t at = 1;
    int error = ENOSPC;
    /// Only elements of this name count, when it is not empty.
    std::string name;
    /// The write waits until release() before it fails, so that a test chooses when that is.
    bool hold = false;
    /// Called once, at the write `at`, on the writer's thread and before that write goes on or
    /// fails: what another thread does meanwhile, or a kill, made to come at that very moment.
    std::function<void()> meanwhile;
};

} // namespace faults

/// The faults that the writes of one set of catalogues meet. Owned by TapeCatalogs, which hands it
/// to its writers; nothing is injected unless a test asks, and then each write pays one atomic
/// load. For any thread.
class WriteFaults {
public:
    void inject(faults::Fault fault);
    /// Several at once, each counting its own writes: the first that a write meets fails it.
    void inject(std::vector<faults::Fault> faults);
    /// Lets a write that holds go on, and those after it until the next inject().
    void release();
    /// Releases too, so that no write is left waiting.
    void clear();

    /// Whether a fault is set, which a writer asks before it looks further.
    bool armed() const { return m_armed.load(std::memory_order_relaxed); }

    /// By the writers: the error that the write of `name` is to fail with, or 0.
    int check(faults::Write write, std::string_view name);

private:
    struct Armed {
        faults::Fault fault;
        std::size_t count = 0;
    };

    std::atomic<bool> m_armed{false};
    std::mutex m_mutex;
    std::vector<Armed> m_faults;
    bool m_released = false;
    std::condition_variable m_releases;
};

/// The error that the write is to fail with, where there are faults to meet, or 0.
inline int faultOf(WriteFaults* faults, faults::Write write, std::string_view name)
{
    return faults != nullptr && faults->armed() ? faults->check(write, name) : 0;
}

} // namespace orvane::catalog
