#include "tapekit/content/NameComparison.h"
#include "tapekit/content/QVTLTFSFileItem.h"

#include <algorithm>

namespace orvane {
namespace {

using Type = QVTLTFSDuplicateType;

/// Plain names are compared, because other writers encode names differently or not at all.
bool haveSameName(const QVTLTFSFileItem& diskItem, const QVTLTFSFileItem& tapeItem)
{
    return diskItem.name() == tapeItem.encodedName()
           || composedName(diskItem.name()) == composedName(tapeItem.encodedName());
}

bool isClashOfKinds(const QVTLTFSFileItem& one, const QVTLTFSFileItem& other)
{
    return one.isDirectory() != other.isDirectory();
}

/// A folder that could not be listed holds more than its children.
bool isWhollySkipped(const QVTLTFSFileItem& folder)
{
    return !folder.containsError()
           && std::ranges::all_of(folder.children(), &QVTLTFSFileItem::skipDuplicate);
}

} // namespace

/// Offers the children of that name to `compare` until it returns true. Stubs exist nowhere yet.
template <typename Compare>
bool QVTLTFSFileItem::anyChildNamed(std::string_view name, FileItemName key, Compare compare) const
{
    return std::ranges::any_of(childrenNamed(name, key), [&](QVIFileItem* match) {
        auto& child = static_cast<QVTLTFSFileItem&>(*match);
        return !child.isStub() && compare(child);
    });
}

bool QVTLTFSFileItem::skipDuplicate() const
{
    return m_duplicateType == Type::Identical || m_duplicateType == Type::FolderIdentical;
}

std::uint64_t QVTLTFSFileItem::duplicateCount() const
{
    std::uint64_t count = !hasChildren() && skipDuplicate() ? 1 : 0;
    for (const auto* child : children())
        count += child->duplicateCount();
    return count;
}

void QVTLTFSFileItem::resetDuplicate()
{
    m_duplicateType = Type::None;
    for (auto* child : children())
        child->resetDuplicate();
}

Type QVTLTFSFileItem::duplicateTypeInComparisonToFileItem(const QVTLTFSFileItem& other) const
{
    if (modificationDate() != other.modificationDate())
        return modificationDate() > other.modificationDate() ? Type::Newer : Type::Older;
    // The size of an item that could not be read is not known to be equal to anything, and the
    // content of an unverified copy is not known to be.
    const bool isKnown = !containsError() && !other.containsError() && !isUnverifiedCopy()
                         && !other.isUnverifiedCopy();
    const bool isSameSize = size() == other.size() && isKnown;
    return isSameSize ? Type::Identical : Type::SizeDiffers;
}

void QVTLTFSFileItem::findDuplicatesInContentsOfTapeFileItem(const QVTLTFSFileItem& tapeFolder)
{
    if (isOnSpanningPart())
        return;
    tapeFolder.anyChildNamed(name(), FileItemName::EncodedName, [this](const auto& tapeItem) {
        return updateDuplicateTypeInComparisonToTapeFileItem(tapeItem);
    });
}

bool QVTLTFSFileItem::updateDuplicateTypeInComparisonToTapeFileItem(const QVTLTFSFileItem& tapeItem)
{
    if (!haveSameName(*this, tapeItem))
        return false;

    if (isClashOfKinds(*this, tapeItem))
        m_duplicateType = Type::SizeDiffers;
    else if (hasChildren())
        m_duplicateType = duplicateTypeInComparisonToFolderItem(tapeItem);
    else if (!isDirectory())
        m_duplicateType = duplicateTypeInComparisonToFileItem(tapeItem);
    return skipDuplicate();
}

Type QVTLTFSFileItem::duplicateTypeInComparisonToFolderItem(const QVTLTFSFileItem& tapeFolder)
{
    bool allSkipped = !containsError();
    for (auto* child : children()) {
        allSkipped &= tapeFolder.anyChildNamed(
            child->name(), FileItemName::EncodedName, [child](const auto& tapeItem) {
                return child->updateDuplicateTypeInComparisonToTapeFileItem(tapeItem);
            });
    }
    return allSkipped ? Type::FolderIdentical : Type::None;
}

void QVTLTFSFileItem::findDuplicatesInContentsOfDiskFileItem(QVTLTFSFileItem& diskFolder)
{
    diskFolder.anyChildNamed(encodedName(), FileItemName::Name, [this](auto& diskItem) {
        return updateDuplicateTypeInComparisonToDiskFileItem(diskItem);
    });
}

bool QVTLTFSFileItem::updateDuplicateTypeInComparisonToDiskFileItem(QVTLTFSFileItem& diskItem)
{
    if (!haveSameName(diskItem, *this) || isOnSpanningPart())
        return false;

    if (isClashOfKinds(*this, diskItem)) {
        m_duplicateType = Type::SizeDiffers;
    } else if (hasChildren()) {
        compareChildrenWithDiskFolder(diskItem);
    } else {
        m_duplicateType = duplicateTypeInComparisonToFileItem(diskItem);
        // A folder on disk is never set aside for an empty one from the tape.
        if (isDirectory() && !skipDuplicate())
            m_duplicateType = Type::None;
    }
    diskItem.m_duplicateType = m_duplicateType;
    return skipDuplicate();
}

void QVTLTFSFileItem::compareChildrenWithDiskFolder(QVTLTFSFileItem& diskFolder)
{
    bool allSkipped = !containsError();
    for (auto* child : children()) {
        allSkipped &= diskFolder.anyChildNamed(
            child->encodedName(), FileItemName::Name, [child](auto& diskItem) {
                if (!diskItem.skipDuplicate() || diskItem.isDirectory())
                    return child->updateDuplicateTypeInComparisonToDiskFileItem(diskItem);
                // Two tape names decode alike, and the disk holds the other one's file: keep it
                // aside.
                child->m_duplicateType = Type::SizeDiffers;
                return false;
            });
    }
    if (allSkipped && children().size() == diskFolder.children().size())
        m_duplicateType = Type::FolderIdentical;
}

void QVTLTFSFileItem::findDuplicatesInContentsOfFullPathOfDiskFileItem(QVTLTFSFileItem& diskFolder)
{
    for (auto* child : children()) {
        diskFolder.anyChildNamed(child->encodedName(), FileItemName::Name, [child](auto& diskItem) {
            return child->updateDuplicateTypeInComparisonToFullPathInDiskFileItem(diskItem);
        });
    }
}

bool QVTLTFSFileItem::updateDuplicateTypeInComparisonToFullPathInDiskFileItem(
    QVTLTFSFileItem& diskItem)
{
    if (!hasChildren() || isClashOfKinds(*this, diskItem))
        return QVTLTFSFileItem::updateDuplicateTypeInComparisonToDiskFileItem(diskItem);
    if (haveSameName(diskItem, *this))
        findDuplicatesInContentsOfFullPathOfDiskFileItem(diskItem);
    return false;
}

void QVTLTFSFileItem::reverseEnumerateParentsAndSetDuplicateState()
{
    if (!hasChildren())
        return;
    for (auto* child : children())
        child->reverseEnumerateParentsAndSetDuplicateState();
    if (isWhollySkipped(*this))
        m_duplicateType = Type::FolderIdentical;
}

} // namespace orvane
