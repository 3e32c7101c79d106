#include "tapekit/catalog/CatalogSnapshot.h"

#include "platform/Paths.h"

#include <limits>
#include <stdexcept>
#include <system_error>

namespace orvane::catalog {
namespace {

/// Visits the folder and every folder below it that holds something.
template <typename Visit>
void forEachFolder(const QVTLTFSFileItem& folder, Visit visit)
{
    std::vector<const QVTLTFSFileItem*> pending{&folder};
    while (!pending.empty()) {
        const QVTLTFSFileItem* item = pending.back();
        pending.pop_back();
        visit(*item);
        for (const auto* child : item->children()) {
            if (child->hasChildren())
                pending.push_back(child);
        }
    }
}

bool hasOwnEncodedName(const QVTLTFSFileItem& item)
{
    return item.encodedName() != item.name();
}

} // namespace

std::string_view CatalogSnapshot::Item::name() const
{
    return std::string_view(m_snapshot->m_names).substr(entry().nameOffset, entry().nameSize);
}

std::string_view CatalogSnapshot::Item::encodedName() const
{
    if ((entry().flags & kOwnEncodedName) == 0)
        return name();
    return std::string_view(m_snapshot->m_names)
        .substr(entry().nameOffset + entry().nameSize, entry().encodedNameSize);
}

std::string CatalogSnapshot::Item::path() const
{
    if (m_index == 0)
        return m_snapshot->m_rootPath;
    return joinPath(Item(*m_snapshot, entry().parent).path(), name());
}

std::string CatalogSnapshot::Item::encodedPath() const
{
    if (m_index == 0)
        return m_snapshot->m_rootEncodedPath;
    return joinPath(Item(*m_snapshot, entry().parent).encodedPath(), encodedName());
}

struct stat CatalogSnapshot::Item::status() const
{
    struct stat status {};
    status.st_mode = entry().mode;
    status.st_atim = {entry().accessed, 0};
    status.st_mtim = {entry().modified, 0};
    return status;
}

std::string CatalogSnapshot::Item::errorDescription() const
{
    return std::generic_category().message(entry().error);
}

std::vector<CatalogSnapshot::Item> CatalogSnapshot::Item::children() const
{
    std::vector<Item> children;
    children.reserve(entry().childCount);
    for (Index child = 0; child < entry().childCount; ++child)
        children.emplace_back(*m_snapshot, entry().firstChild + child);
    return children;
}

CatalogSnapshot::CatalogSnapshot(const QVTLTFSFileItem& folder)
    : m_rootPath(folder.path())
    , m_rootEncodedPath(folder.encodedPath())
{
    // Counted first, so that nothing is copied as it grows: a million items take a while.
    std::size_t items = 1;
    std::size_t nameBytes = folder.name().size();
    forEachFolder(folder, [&](const QVTLTFSFileItem& item) {
        for (const auto* child : item.children()) {
            ++items;
            nameBytes += child->name().size()
                         + (hasOwnEncodedName(*child) ? child->encodedName().size() : 0);
        }
    });
    if (items > std::numeric_limits<Index>::max())
        throw std::length_error("A tree too large to catalogue");
    m_entries.reserve(items);
    m_names.reserve(nameBytes);

    add(folder, 0);
    std::vector<std::pair<const QVTLTFSFileItem*, Index>> pending{{&folder, 0}};
    while (!pending.empty()) {
        const auto [item, index] = pending.back();
        pending.pop_back();
        m_entries[index].firstChild = static_cast<Index>(m_entries.size());
        m_entries[index].childCount = static_cast<Index>(item->children().size());
        for (const auto* child : item->children()) {
            if (child->hasChildren())
                pending.emplace_back(child, static_cast<Index>(m_entries.size()));
            add(*child, index);
        }
    }
}

void CatalogSnapshot::add(const QVTLTFSFileItem& item, Index parent)
{
    const struct stat status = item.status();
    const bool ownEncodedName = hasOwnEncodedName(item);
    m_entries.push_back({
        .nameOffset = m_names.size(),
        .nameSize = static_cast<std::uint32_t>(item.name().size()),
        .encodedNameSize =
            ownEncodedName ? static_cast<std::uint32_t>(item.encodedName().size()) : 0,
        .parent = parent,
        .firstChild = 0,
        .childCount = 0,
        .mode = status.st_mode,
        .accessed = status.st_atime,
        .modified = status.st_mtime,
        .error = item.errorNumber(),
        .flags = static_cast<std::uint8_t>((item.isStub() ? kStub : 0)
                                           | (ownEncodedName ? kOwnEncodedName : 0)
                                           | (item.isDirectory() ? kDirectory : 0)),
    });
    m_names += item.name();
    if (ownEncodedName)
        m_names += item.encodedName();
}

} // namespace orvane::catalog
