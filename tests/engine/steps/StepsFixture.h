#pragma once

#include "platform/Files.h"
#include "platform/Paths.h"
#include "tests/engine/TransferFixture.h"

namespace orvane::test {

/// Transfers on a tape that stays mounted, with the means to look at both sides.
class StepsFixture : public TransferFixture {
protected:
    static constexpr time_t kOldDate = 1'600'000'000;
    static constexpr qint64 kMebibyte = 1 << 20;

    void SetUp() override
    {
        TransferFixture::SetUp();
        keepTapesMounted();
    }

    std::string onTape(std::string_view path) { return joinPath(rig().drive()->mountPath(), path); }

    /// Gives the item kOldDate, and returns its path.
    static std::string aged(const std::string& path)
    {
        const timespec times[] = {{kOldDate, 0}, {kOldDate, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
        return path;
    }

    /// What an aged item is called once it has been moved aside.
    static std::string setAside(const std::string& stem, const std::string& ending = {})
    {
        const QString stamp = QDateTime::fromSecsSinceEpoch(kOldDate).toString("yyyyMMddHHmmss");
        return stem + '-' + stamp.toStdString() + ending;
    }

    /// The content of every file below the folder, and the target of every link.
    static Files filesIn(const std::string& folder)
    {
        Files files;
        qvl_enumerateDirectory(
            folder, [&](const std::string& path, const struct stat& item, bool&) {
                if (!S_ISDIR(item.st_mode)) {
                    files[*pathRelativeTo(path, folder)] =
                        S_ISLNK(item.st_mode) ? "-> " + *readLink(path) : *readFile(path);
                }
            });
        return files;
    }

    /// The items of a section of the log as "path/name", with ": " and the error where there is
    /// one, or " -> " and the name that an item was set aside as.
    static std::vector<std::string> listed(const WatchedTransfer& transfer, const QString& section)
    {
        std::vector<std::string> items;
        for (const QString& line : transfer.logSection(section).split('\n')) {
            const std::string value = line.mid(25).toStdString();
            if (line.startsWith('#'))
                items.push_back(value);
            else if (line.startsWith("Path:") && value != "/")
                items.back() = joinPath(value, items.back());
            else if (line.startsWith("Error:"))
                items.back() += ": " + value;
            else if (line.startsWith("Set aside as:"))
                items.back() += " -> " + value;
        }
        return items;
    }
};

} // namespace orvane::test
