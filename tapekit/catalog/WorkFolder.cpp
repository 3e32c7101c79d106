#include "tapekit/catalog/WorkFolder.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "tapekit/catalog/CatalogElements.h"
#include "tapekit/catalog/CatalogHistory.h"
#include "tapekit/catalog/UnfinishedVersions.h"

#include <array>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::catalog {
namespace {

using Part = WorkFolder::Part;

constexpr mode_t kPrivate = 0700;
constexpr std::array kParts = {Part::Versions, Part::Writing, Part::SetAside, Part::Swapping,
                               Part::Updating};

const char* nameOf(Part part)
{
    switch (part) {
    case Part::Versions: return "versions";
    case Part::Writing: return "writing";
    case Part::SetAside: return "set aside";
    case Part::Swapping: return "swapping";
    case Part::Updating: return "updating";
    }
    return "";
}

std::string workPathIn(const std::string& root)
{
    return joinPath(root, std::string(kUnfinishedVersionsName));
}

std::string partIn(const std::string& root, Part part)
{
    return joinPath(workPathIn(root), nameOf(part));
}

int makePrivateFolder(const std::string& path)
{
    return ::mkdir(path.c_str(), kPrivate) == 0 || errno == EEXIST ? 0 : errno;
}

std::vector<std::string> entriesOf(const std::string& folder)
{
    return listDirectory(folder).value_or(std::vector<std::string>());
}

void removeLeftover(const std::string& path)
{
    if (const auto removed = removeRecursively(path); !removed)
        logFailure("Error removing an unfinished version", removed.error());
}

} // namespace

WorkFolder::Use::Use(WorkFolder& owner, std::string root)
    : m_owner(&owner)
    , m_root(std::move(root))
{}

WorkFolder::Use::Use(Use&& other) noexcept
    : m_owner(std::exchange(other.m_owner, nullptr))
    , m_root(std::move(other.m_root))
{}

WorkFolder::Use& WorkFolder::Use::operator=(Use&& other) noexcept
{
    if (this != &other) {
        release();
        m_owner = std::exchange(other.m_owner, nullptr);
        m_root = std::move(other.m_root);
    }
    return *this;
}

WorkFolder::Use::~Use()
{
    release();
}

void WorkFolder::Use::release()
{
    if (WorkFolder* owner = std::exchange(m_owner, nullptr))
        owner->release(m_root);
}

WorkFolder::Use WorkFolder::use(const std::string& root)
{
    const std::scoped_lock lock(m_mutex);
    ++m_uses[root];
    return {*this, root};
}

void WorkFolder::release(const std::string& root)
{
    const std::scoped_lock lock(m_mutex);
    const auto found = m_uses.find(root);
    if (found == m_uses.end() || --found->second > 0)
        return;
    m_uses.erase(found);
    tidyLocked(root);
}

std::string WorkFolder::partPath(const std::string& catalogPath, Part part)
{
    return partIn(parentPath(catalogPath), part);
}

std::string WorkFolder::pathOf(const std::string& catalogPath, Part part)
{
    return joinPath(partPath(catalogPath, part), lastPathComponent(catalogPath));
}

Result<void> WorkFolder::prepare(const std::string& catalogPath, Part part)
{
    const std::scoped_lock lock(m_mutex);
    return prepareLocked(catalogPath, part);
}

Result<void> WorkFolder::prepareLocked(const std::string& catalogPath, Part part)
{
    const std::string root = parentPath(catalogPath);
    if (auto created = createDirectories(root); !created)
        return created;
    for (const std::string& folder : {workPathIn(root), partPath(catalogPath, part)}) {
        if (const int error = makePrivateFolder(folder); error != 0)
            return posixFailure(error, folder);
    }
    return {};
}

bool WorkFolder::isMarked(const std::string& catalogPath, Part mark)
{
    return itemExists(pathOf(catalogPath, mark));
}

Result<void> WorkFolder::mark(const std::string& catalogPath, Part mark)
{
    const std::scoped_lock lock(m_mutex);
    if (auto prepared = prepareLocked(catalogPath, mark); !prepared)
        return prepared;
    const std::string path = pathOf(catalogPath, mark);
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0)
        return posixFailure(errno, path);
    ::close(file);
    // The mark must outlast a power cut, or the next start takes a half-made catalogue for whole.
    return syncFolder(parentPath(path));
}

void WorkFolder::unmark(const std::string& catalogPath, Part mark)
{
    const std::scoped_lock lock(m_mutex);
    const std::string path = pathOf(catalogPath, mark);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        logFailure("Error removing an unfinished version", Error::posix(errno, path));
    tidyLocked(parentPath(catalogPath));
}

void WorkFolder::tidyLocked(const std::string& root)
{
    // A part that a write has made may hold nothing yet.
    if (m_uses.contains(root))
        return;
    // Whatever holds something stays.
    for (const Part part : kParts)
        ::rmdir(partIn(root, part).c_str());
    ::rmdir(workPathIn(root).c_str());
}

void WorkFolder::recover(const std::string& root)
{
    const std::scoped_lock lock(m_mutex);
    if (!m_recovered.insert(root).second || !isDirectory(workPathIn(root)))
        return;
    for (const std::string& name : entriesOf(partIn(root, Part::Swapping)))
        recoverSwap(root, name);
    for (const std::string& name : entriesOf(partIn(root, Part::SetAside))) {
        const std::string catalogPath = joinPath(root, name);
        const std::string setAside = joinPath(partIn(root, Part::SetAside), name);
        const bool isState = !isMarked(catalogPath, Part::Updating);
        const auto stamp = timestamp(setAside);
        const auto kept = isState && stamp ? keepInHistory(setAside, catalogPath, *stamp)
                                           : Result<std::string>(std::string());
        if (!kept)
            logFailure("Error keeping the catalogue's earlier version", kept.error());
        if (!kept || !isState)
            removeLeftover(setAside);
        // The catalogue in place was written whole by the mount that set this one aside.
        if (isState)
            continue;
        ::unlink(pathOf(catalogPath, Part::Updating).c_str());
    }
    // The mark of a catalogue that has since been renamed or retired marks nothing.
    for (const std::string& name : entriesOf(partIn(root, Part::Updating))) {
        if (!isDirectory(joinPath(root, name)))
            ::unlink(joinPath(partIn(root, Part::Updating), name).c_str());
    }
    for (const Part part : {Part::Versions, Part::Writing}) {
        for (const std::string& name : entriesOf(partIn(root, part)))
            removeLeftover(joinPath(partIn(root, part), name));
    }
    // Entries of a layout before this one, made in the folder itself.
    for (const std::string& name : entriesOf(workPathIn(root))) {
        if (std::ranges::none_of(kParts, [&](Part part) { return name == nameOf(part); }))
            removeLeftover(joinPath(workPathIn(root), name));
    }
    tidyLocked(root);
}

/// A swap of two renames moves the old catalogue aside, then the new one in; a kill between them
/// leaves the catalogue's place empty, with the new one whole in Writing.
void WorkFolder::recoverSwap(const std::string& root, const std::string& name)
{
    const std::string catalogPath = joinPath(root, name);
    const std::string written = joinPath(partIn(root, Part::Writing), name);
    if (!itemExists(catalogPath) && isDirectory(written)) {
        if (const auto moved = renameWithoutReplacing(written, catalogPath); !moved)
            logFailure("Error putting a written catalogue in place", moved.error());
    }
    ::unlink(joinPath(partIn(root, Part::Swapping), name).c_str());
}

} // namespace orvane::catalog
