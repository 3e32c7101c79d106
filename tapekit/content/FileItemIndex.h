#pragma once

#include <QVarLengthArray>

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace orvane {

class QVIFileItem;

/// Which of a node's two names is meant.
enum class FileItemName { Name, EncodedName };

/// Finds the children of one folder by name in constant time. Names that differ only in their
/// Unicode form count as equal. It is one flat table, because a node-based map costs more memory
/// and time than the nodes it would point to. Owned by the folder's node.
class FileItemIndex {
public:
    using Matches = QVarLengthArray<QVIFileItem*, 2>;

    FileItemIndex(FileItemName key, std::span<QVIFileItem* const> items);

    /// Returns false, and adds nothing, when the table is full and has to be built anew.
    [[nodiscard]] bool add(QVIFileItem* item);

    /// The items of that name, in the order they were added.
    Matches find(std::string_view name) const;

private:
    struct Entry {
        std::size_t hash = 0;
        QVIFileItem* item = nullptr;
    };

    void insert(QVIFileItem* item);
    std::string_view nameOf(const QVIFileItem& item) const;
    std::size_t wrapped(std::size_t position) const { return position & (m_entries.size() - 1); }

    FileItemName m_key;
    std::size_t m_count = 0;
    std::vector<Entry> m_entries;
};

} // namespace orvane
