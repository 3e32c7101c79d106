#include "tapekit/catalog/CatalogElements.h"

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "tapekit/catalog/CatalogFaults.h"
#include "tapekit/catalog/CatalogPreferences.h"
#include "tapekit/catalog/CatalogWrite.h"
#include "tapekit/content/LTFSEncoding.h"

#include <QCoreApplication>

#include <array>
#include <type_traits>

namespace orvane::catalog {
namespace {

constexpr mode_t kFolderMode = 0755;

Result<Directory> openBelow(const Directory& parent, const std::string& name, Missing missing)
{
    if (!isSinglePathComponent(name))
        return posixFailure(EINVAL, name);
    return missing == Missing::Create ? parent.openOrCreateDirectory(name, kFolderMode)
                                      : parent.openDirectory(name);
}

Result<Directory> openFolderQuietly(const std::string& path, Missing missing)
{
    const std::string root = catalogLocation();
    const auto rootNames = pathComponents(root);
    const auto names = pathComponents(path);
    const auto [rootEnd, below] = std::ranges::mismatch(rootNames, names);
    if (rootEnd != rootNames.end())
        return posixFailure(EPERM, path);

    auto folder = createDirectories(root).and_then([&] { return Directory::open(root); });
    for (auto name = below; folder && name != names.end(); ++name)
        folder = openBelow(*folder, *name, missing);
    return folder;
}

template <typename TapeItem>
void logUnusable(const TapeItem& item, const std::string& reason)
{
    systemLog(QString("Can't create a Catalog element for item: %1 (%2)")
                  .arg(toQString(item.encodedPath()), toQString(reason)));
}

void logFolderFailure(const Error& error)
{
    systemLog(QString("QVLCatalogManager Something went wrong creating the local tape Catalog %1.")
                  .arg(error.toString()));
}

} // namespace

Result<Directory> openFolder(const std::string& path, Missing missing)
{
    return openFolderQuietly(path, missing).or_else(logFolderFailure);
}

Result<Directory> createFolder(const Directory& parent, const std::string& name,
                               WriteFaults* faults, Taken taken)
{
    if (faults != nullptr && faults->armed() && !parent.status(name)) {
        if (const int error = faults->check(faults::Write::Element, name); error != 0) {
            logFolderFailure(Error::posix(error, name));
            return posixFailure(error, name);
        }
    }
    if (taken == Taken::Replace)
        return openBelow(parent, name, Missing::Create).or_else(logFolderFailure);
    if (!isSinglePathComponent(name))
        return posixFailure(EINVAL, name);
    if (::mkdirat(parent.descriptor(), name.c_str(), kFolderMode) != 0) {
        const Error error = errno == EEXIST ? nameMet(name) : Error::posix(errno, name);
        logFolderFailure(error);
        return failure(error);
    }
    return parent.openDirectory(name).or_else(logFolderFailure);
}

Result<void> createPlaceholder(const Directory& parent, const std::string& name,
                               WriteFaults* faults, Taken taken)
{
    if (const int error = faultOf(faults, faults::Write::Element, name); error != 0) {
        logFailure("Error creating file", Error::posix(error, name));
        return posixFailure(error, name);
    }
    const auto create = [&] { return parent.createEmptyFile(name); };
    auto file = create();
    if (!file && file.error().isPosix(EEXIST))
        file = taken == Taken::Replace ? parent.removeFile(name).and_then(create)
                                       : Result<void>(failure(nameMet(name)));
    if (!file)
        logFailure("Error creating file", file.error());
    return file;
}

Result<void> copyLink(const Directory& parent, const std::string& name, const std::string& tapePath,
                      WriteFaults* faults, Taken taken)
{
    if (const int error = faultOf(faults, faults::Write::Element, name); error != 0) {
        logFailure("Error creating symlink", Error::posix(error, name));
        return posixFailure(error, name);
    }
    auto copied = readLink(tapePath).and_then(
        [&](const std::string& target) { return parent.createLink(name, target); });
    if (!copied && taken == Taken::NameMet && copied.error().isPosix(EEXIST))
        copied = failure(nameMet(name));
    if (!copied)
        logFailure("Error creating symlink", copied.error());
    return copied;
}

template <typename TapeItem>
std::optional<Error> whyNotMirrored(const TapeItem& item)
{
    if (!isSinglePathComponent(item.encodedName())) {
        logUnusable(item, "not a file name");
        Error error = Error::posix(EINVAL, item.encodedName());
        error.description = QCoreApplication::translate("CatalogWrite", "not a file name");
        return error;
    }
    if (item.containsError() && !item.hasChildren()) {
        logUnusable(item, item.errorDescription());
        return Error::posix(item.errorNumber(), item.encodedName());
    }
    return std::nullopt;
}

template <typename TapeItem>
Result<void> createLeaf(const TapeItem& item, const Directory& parent, WriteFaults* faults,
                        Taken taken)
{
    const std::string_view name = item.encodedName();
    if (item.isRegularFile())
        return createPlaceholder(parent, std::string(name), faults, taken);
    if (item.isSymLink())
        return copyLink(parent, std::string(name), item.path(), faults, taken);
    systemLog(QString("Can't create a Catalog element for unknown file type: %1")
                  .arg(toQString(item.encodedPath())));
    Error error = Error::posix(EOPNOTSUPP, name);
    error.description = QCoreApplication::translate("CatalogWrite", "an unknown kind of item");
    return failure(error);
}

template <typename TapeItem>
std::size_t itemsIn(const TapeItem& item)
{
    std::size_t count = 1;
    for (const auto& child : item.children()) {
        if constexpr (std::is_pointer_v<std::decay_t<decltype(child)>>)
            count += child->isStub() ? 0 : itemsIn(*child);
        else
            count += child.isStub() ? 0 : itemsIn(child);
    }
    return count;
}

template <typename TapeItem>
std::string elementPath(const TapeItem& item, const TapeItem& root)
{
    const std::string path = item.encodedPath();
    return pathRelativeTo(path, root.encodedPath()).value_or(path);
}

template std::optional<Error> whyNotMirrored(const QVTLTFSFileItem&);
template std::optional<Error> whyNotMirrored(const CatalogSnapshot::Item&);
template Result<void> createLeaf(const QVTLTFSFileItem&, const Directory&, WriteFaults*, Taken);
template Result<void> createLeaf(const CatalogSnapshot::Item&, const Directory&, WriteFaults*,
                                 Taken);
template std::size_t itemsIn(const QVTLTFSFileItem&);
template std::size_t itemsIn(const CatalogSnapshot::Item&);
template std::string elementPath(const QVTLTFSFileItem&, const QVTLTFSFileItem&);
template std::string elementPath(const CatalogSnapshot::Item&, const CatalogSnapshot::Item&);

Result<void> setTimes(const Directory& parent, const std::string& name, const struct stat& status)
{
    const std::array times = {timespec{status.st_atime, 0}, timespec{status.st_mtime, 0}};
    auto set = checkSystemCall(
        ::utimensat(parent.descriptor(), name.c_str(), times.data(), AT_SYMLINK_NOFOLLOW), name);
    if (!set)
        logFailure("Error setting attributes", set.error());
    return set;
}

void logFailure(const QString& what, const Error& error)
{
    systemLog(QString("QVLCatalogManager %1: %2").arg(what, error.toString()));
}

} // namespace orvane::catalog
