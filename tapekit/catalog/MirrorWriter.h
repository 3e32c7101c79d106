#pragma once

// Private to its folder: a catalogue is written only through its TapeCatalog, which keeps the
// versions whole.

#include "platform/Directory.h"
#include "platform/FolderStack.h"
#include "tapekit/catalog/CatalogElements.h"
#include "tapekit/catalog/CatalogFaults.h"
#include "tapekit/catalog/CatalogSnapshot.h"
#include "tapekit/catalog/CatalogWrite.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace orvane::catalog {

/// Writes the elements of a tape's folder into its catalogue folder, a folder at a time on several
/// threads, for a local disk creates files in different folders at once. Made for one write, by
/// the thread that calls write(), which works along and returns once every element is written.
///
/// The elements come out as a walk in order makes them: a folder's times are set once its own
/// elements are made, and `onLeaf` runs once for each leaf, never on two threads at once. Each
/// element that cannot be made, or whose times cannot be set, goes to `lacks` by its path below
/// the snapshot's folder; the elements of a folder that cannot be made are counted in it. `taken`
/// says what a name that is there already means in the folders that the write makes; in the one
/// that it is given, too.
class MirrorWriter {
public:
    MirrorWriter(std::function<void()> onLeaf, unsigned threadCount, LackCollector& lacks,
                 Taken taken, WriteFaults* faults = nullptr);
    MirrorWriter(const MirrorWriter&) = delete;
    MirrorWriter& operator=(const MirrorWriter&) = delete;

    /// Everything below the snapshot's folder into `mirror`, whose own times are the caller's to
    /// set.
    void write(const CatalogSnapshot& tape, const Directory& mirror);

private:
    /// A folder whose element is made, to be filled; its parent's element stays open for it.
    struct Folder {
        CatalogSnapshot::Item item;
        std::shared_ptr<const Directory> parent;
    };

    void fill(const Folder& folder);
    /// Makes the folder's own elements, and queues the folders among them.
    void writeContent(const CatalogSnapshot::Item& tapeFolder,
                      const std::shared_ptr<const Directory>& mirror);
    void countLeaves(std::size_t count);
    void lack(const CatalogSnapshot::Item& item, Error error);

    const CatalogSnapshot* m_tape = nullptr;
    LackCollector& m_lacks;
    WriteFaults* const m_faults;
    const Taken m_taken;

    const std::function<void()> m_onLeaf;
    const unsigned m_threadCount;
    FolderStack<Folder> m_folders;
    std::mutex m_leafMutex;
};

} // namespace orvane::catalog
