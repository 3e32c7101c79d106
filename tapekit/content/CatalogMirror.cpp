#include "tapekit/content/CatalogMirror.h"

#include "platform/Log.h"
#include "platform/Text.h"
#include "tapekit/content/CatalogElements.h"
#include "tapekit/content/LTFSEncoding.h"

namespace orvane::catalog {
namespace {

void logUnusable(const QVTLTFSFileItem& item, const std::string& reason)
{
    systemLog(QString("Can't create a Catalog element for item: %1 (%2)")
                  .arg(toQString(item.encodedPath()), toQString(reason)));
}

/// Returns whether the element was made.
bool mirrorItem(const QVTLTFSFileItem& item, const Directory& parent,
                const std::function<void()>& onLeaf)
{
    const std::string& name = item.encodedName();
    if (!isSinglePathComponent(name)) {
        logUnusable(item, "not a file name");
        return false;
    }
    if (item.containsError() && !item.hasChildren()) {
        logUnusable(item, item.errorDescription());
        return false;
    }

    if (item.isDirectory()) {
        const auto folder = createFolder(parent, name);
        if (folder)
            mirrorContent(item, *folder, onLeaf);
        return folder.has_value();
    }
    if (item.isRegularFile())
        return createPlaceholder(parent, name).has_value();
    if (item.isSymLink())
        return copyLink(parent, name, item.path()).has_value();

    systemLog(QString("Can't create a Catalog element for unknown file type: %1")
                  .arg(toQString(item.encodedPath())));
    return false;
}

} // namespace

void mirrorContent(const QVTLTFSFileItem& tapeFolder, const Directory& mirror,
                   const std::function<void()>& onLeaf)
{
    for (const auto* item : tapeFolder.children()) {
        if (item->isStub())
            continue;
        if (onLeaf && !item->hasChildren())
            onLeaf();
        // A folder's times come last, because writing its content changes them.
        if (mirrorItem(*item, mirror, onLeaf))
            setTimes(mirror, item->encodedName(), item->status());
    }
}

} // namespace orvane::catalog
