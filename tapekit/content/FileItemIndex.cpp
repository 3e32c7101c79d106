#include "tapekit/content/FileItemIndex.h"

#include "tapekit/content/NameComparison.h"
#include "tapekit/content/QVIFileItem.h"

#include <bit>

namespace orvane {
namespace {

std::size_t hashOf(std::string_view name)
{
    const std::hash<std::string_view> hash;
    return isAscii(name) ? hash(name) : hash(composedName(name));
}

/// A quarter of the table stays free, which keeps the searches short and ends every one of them.
std::size_t entriesNeededFor(std::size_t count)
{
    return count + count / 3 + 1;
}

} // namespace

FileItemIndex::FileItemIndex(FileItemName key, std::span<QVIFileItem* const> items)
    : m_key(key)
    , m_entries(std::bit_ceil(entriesNeededFor(items.size())))
{
    for (auto* item : items)
        insert(item);
}

bool FileItemIndex::add(QVIFileItem* item)
{
    if (entriesNeededFor(m_count + 1) > m_entries.size())
        return false;
    insert(item);
    return true;
}

FileItemIndex::Matches FileItemIndex::find(std::string_view name) const
{
    Matches matches;
    const auto hash = hashOf(name);
    for (auto at = wrapped(hash); m_entries[at].item; at = wrapped(at + 1)) {
        const Entry& entry = m_entries[at];
        if (entry.hash != hash)
            continue;
        const auto candidate = nameOf(*entry.item);
        if (candidate == name || composedName(candidate) == composedName(name))
            matches.append(entry.item);
    }
    return matches;
}

void FileItemIndex::insert(QVIFileItem* item)
{
    const auto hash = hashOf(nameOf(*item));
    auto at = wrapped(hash);
    while (m_entries[at].item)
        at = wrapped(at + 1);
    m_entries[at] = {hash, item};
    ++m_count;
}

std::string_view FileItemIndex::nameOf(const QVIFileItem& item) const
{
    return m_key == FileItemName::Name ? item.name() : item.encodedName();
}

} // namespace orvane
