#include "tests/faults/FolderContent.h"

#include "platform/Files.h"
#include "platform/Paths.h"

#include <fmt/format.h>

namespace orvane::test {

namespace {

std::string describe(const std::string& path, const struct stat& status)
{
    if (S_ISDIR(status.st_mode))
        return "folder";
    if (S_ISLNK(status.st_mode))
        return "-> " + readLink(path).value();
    const std::string bytes = readFile(path).value();
    return fmt::format("{} bytes, {:x}", bytes.size(), std::hash<std::string>()(bytes));
}

bool holds(const FolderContent& content, const FolderContent::value_type& item)
{
    const auto found = content.find(item.first);
    return found != content.end() && *found == item;
}

testing::AssertionResult lacks(const FolderContent& content, const FolderContent::value_type& item)
{
    return testing::AssertionFailure()
           << testing::PrintToString(item) << " is not in " << testing::PrintToString(content);
}

} // namespace

FolderContent contentOf(const std::string& folder)
{
    FolderContent content;
    qvl_enumerateDirectory(folder, [&](const std::string& path, const struct stat& status, bool&) {
        content[*pathRelativeTo(path, folder)] = describe(path, status);
    });
    return content;
}

FolderContent contentOf(const SimulatedLibrary& library, const QString& barcode)
{
    const TemporaryFolder extracted;
    library.extract(barcode, extracted.path());
    return contentOf(extracted.path());
}

testing::AssertionResult holdsAllOf(const FolderContent& content, const FolderContent& wanted)
{
    return keepsAllOf(content, wanted, {});
}

testing::AssertionResult keepsAllOf(const FolderContent& content, const FolderContent& earlier,
                                    const FolderContent& source)
{
    for (const auto& item : earlier) {
        const bool mayMove = source.contains(item.first) && !holds(source, item);
        const auto isItemSetAside = [&](const FolderContent::value_type& other) {
            return other.first.starts_with(pathWithoutExtension(item.first) + '-')
                   && other.second == item.second;
        };
        if (!holds(content, item) && !(mayMove && std::ranges::any_of(content, isItemSetAside)))
            return lacks(content, item);
    }
    return testing::AssertionSuccess();
}

std::string aged(const std::string& path, time_t date)
{
    const timespec times[] = {{date, 0}, {date, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
    return path;
}

} // namespace orvane::test
