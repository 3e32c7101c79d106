#include "engine/record/QVLDiskFolder.h"

#include "engine/record/QVLStringCompare.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Queues.h"
#include "platform/Text.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"
#include "tapekit/content/TreeSnapshot.h"

namespace orvane {

namespace {

/// A link to a file stays what it is; a path that leads nowhere is only tidied.
std::string realPath(const std::string& path)
{
    if (isDirectory(path))
        return resolvedPath(path).value_or(normalizedPath(path));
    const auto parent = resolvedPath(parentPath(path));
    return parent ? joinPath(*parent, lastPathComponent(path)) : normalizedPath(path);
}

/// Desktops mount a volume on a folder that has its label. The system's own volume, on "/", has no
/// such folder, and goes without a name.
QString volumeName(const std::string& path)
{
    const auto mountPoint = rootFilePath(path);
    if (!mountPoint)
        return "-";
    return *mountPoint == "/" ? QString() : toQString(lastPathComponent(*mountPoint));
}

std::uint64_t sizeOfItem(const std::string& item, const QVLStringCompare& blacklist,
                         const std::stop_token& cancel)
{
    if (!isDirectory(item)) {
        const auto status = linkStatus(item);
        return status ? status->st_size : 0;
    }

    std::uint64_t total = 0;
    std::optional<std::string> skipped;
    qvl_enumerateDirectory(
        item, [&](const std::string& path, const struct stat& status, bool& stop) {
            stop = cancel.stop_requested();
            if (skipped && isAtOrBelow(path, *skipped))
                return;
            if (blacklist.containsLastPathComponentOrSkippedExtensionInString(path))
                skipped = path;
            else if (!S_ISDIR(status.st_mode))
                total += status.st_size;
        });
    return total;
}

} // namespace

QVLDiskFolder::QVLDiskFolder(const Paths& realPaths)
    : QVLFolder(sharedRootPathOfContentStrings(realPaths).value_or(""), realPaths)
{}

QVLDiskFolder::~QVLDiskFolder()
{
    discardTree(std::move(m_rootFileItem));
}

std::shared_ptr<QVLDiskFolder> QVLDiskFolder::create(Paths paths)
{
    std::ranges::transform(paths, paths.begin(), realPath);
    return std::shared_ptr<QVLDiskFolder>(new QVLDiskFolder(paths));
}

std::shared_ptr<QVLDiskFolder> QVLDiskFolder::withPath(const std::string& path)
{
    return isDirectory(path) ? create({path}) : nullptr;
}

std::shared_ptr<QVLDiskFolder> QVLDiskFolder::withPaths(const Paths& paths)
{
    if (paths.empty())
        return nullptr;
    auto folder = create(paths);
    folder->m_name = volumeName(folder->path());
    return folder;
}

std::shared_ptr<QVLDiskFolder> QVLDiskFolder::withFolder(const QVLFolder& other)
{
    auto folder = create(other.selectedPaths());
    folder->m_name = other.name();
    folder->copySpanningSwitchesFrom(other);
    return folder;
}

QVTLTFSSelectableFileItem& QVLDiskFolder::rootFileItem()
{
    if (!m_rootFileItem)
        m_rootFileItem = QVTLTFSSelectableFileItem::rootItemWithPath(path());
    return *m_rootFileItem;
}

void QVLDiskFolder::calculateSize()
{
    // A slow count of an earlier selection must not have the last word.
    std::exchange(m_latestCount, {}).request_stop();
    const auto store =
        bindToMain(this, [this, count = m_latestCount.get_token()](std::uint64_t total) {
            if (count.stop_requested() || readingToken().stop_requested())
                return;
            transferSize().setBytesOnSource(total);
            emit sizeChanged();
        });
    runInBackground([store, paths = selectedPaths(), cancel = readingToken()] {
        const QVLStringCompare blacklist;
        std::uint64_t total = 0;
        for (const auto& path : paths) {
            if (cancel.stop_requested())
                return;
            total += sizeOfItem(path, blacklist, cancel);
        }
        store(total);
    });
}

} // namespace orvane
