#pragma once

#include "tapekit/content/QVTLTFSFileItem.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::catalog {

/// What a catalogue is written from: a folder of a tape's tree and everything below it, with only
/// what the elements are made of. It is made whole and then never changes, so that any number of
/// threads may read it while the tree it came from goes on changing, or is gone. An item takes
/// well under half of what it takes in the tree, for the names share one buffer.
class CatalogSnapshot {
public:
    using Index = std::uint32_t;

private:
    static constexpr std::uint8_t kStub = 1;
    /// The decoded name follows the stored one in the buffer, for it differs.
    static constexpr std::uint8_t kOwnEncodedName = 2;
    static constexpr std::uint8_t kDirectory = 4;

    /// Each folder's children lie side by side, in order.
    struct Entry {
        std::uint64_t nameOffset;
        std::uint32_t nameSize;
        std::uint32_t encodedNameSize;
        Index parent;
        Index firstChild;
        Index childCount;
        mode_t mode;
        std::int64_t accessed;
        std::int64_t modified;
        int error;
        std::uint8_t flags;
    };

public:
    /// A read-only view of one item, which answers as the tree's node did.
    class Item {
    public:
        Item(const CatalogSnapshot& snapshot, Index index)
            : m_snapshot(&snapshot)
            , m_index(index)
        {}

        std::string_view name() const;
        /// The decoded name, which the element is called.
        std::string_view encodedName() const;
        std::string path() const;
        std::string encodedPath() const;
        /// The mode and the access and modification times, in whole seconds.
        struct stat status() const;
        bool isDirectory() const { return (entry().flags & kDirectory) != 0; }
        bool isRegularFile() const { return S_ISREG(entry().mode); }
        bool isSymLink() const { return S_ISLNK(entry().mode); }
        bool isStub() const { return (entry().flags & kStub) != 0; }
        bool containsError() const { return entry().error != 0; }
        int errorNumber() const { return entry().error; }
        std::string errorDescription() const;
        /// Stubs included, as in the tree.
        bool hasChildren() const { return entry().childCount != 0; }
        /// The children in the tree's order.
        std::vector<Item> children() const;

    private:
        const Entry& entry() const { return m_snapshot->m_entries[m_index]; }

        const CatalogSnapshot* m_snapshot;
        Index m_index;
    };

    /// Reads the folder's subtree, which no other thread may change meanwhile.
    explicit CatalogSnapshot(const QVTLTFSFileItem& folder);
    CatalogSnapshot(const CatalogSnapshot&) = delete;
    CatalogSnapshot& operator=(const CatalogSnapshot&) = delete;

    /// The folder it was made from.
    Item root() const { return {*this, 0}; }
    std::size_t size() const { return m_entries.size(); }

private:
    void add(const QVTLTFSFileItem& item, Index parent);

    std::vector<Entry> m_entries;
    std::string m_names;
    std::string m_rootPath;
    std::string m_rootEncodedPath;
};

} // namespace orvane::catalog
