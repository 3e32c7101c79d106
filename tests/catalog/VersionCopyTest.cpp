#include "tapekit/catalog/VersionCopy.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "tests/catalog/Elements.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Testing.h"

#include <fmt/core.h>

#include <unistd.h>

namespace orvane::test {
namespace {

using Lines = std::vector<std::string>;
constexpr time_t kDate = 1'600'000'000;

void date(const std::string& path, time_t seconds)
{
    const timespec times[] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

class VersionCopy : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        for (int folder = 0; folder < 20; ++folder) {
            for (int file = 0; file < 30; ++file)
                writeFile(catalogue() + fmt::format("/F{}/deep/clip {}.mov", folder, file));
        }
        writeFile(catalogue() + "/Day/clip.mov");
        ASSERT_EQ(::symlink("clip.mov", (catalogue() + "/Day/link").c_str()), 0);
        for (const std::string path : {"/Day/clip.mov", "/Day/link", "/Day", "/F3/deep", ""})
            date(catalogue() + path, kDate);
        ASSERT_TRUE(createDirectories(history()));
    }

    std::string catalogue() const { return root.path() + "/T"; }
    std::string history() const { return root.path() + "/T.history"; }

    std::unique_ptr<catalog::VersionCopy>
    start(bool links, std::shared_ptr<catalog::VersionHolds> holds = nullptr)
    {
        auto copy = catalog::VersionCopy::start({.catalogPath = catalogue(),
                                                 .workPath = root.path() + "/version",
                                                 .historyPath = history(),
                                                 .stamp = "20200913122640",
                                                 .links = links},
                                                {}, {}, std::move(holds));
        EXPECT_TRUE(copy);
        return copy ? std::move(*copy) : nullptr;
    }

    const TemporaryFolder root;
};

TEST_P(VersionCopy, KeepsWhatEachFolderHeldBeforeItWasChanged)
{
    const bool links = GetParam();
    const Lines before = elementsOf(catalogue(), {.inodes = links});
    const auto copy = start(links);
    ASSERT_TRUE(copy);

    // As a writer does: each folder is settled before it changes, and elements are replaced.
    ASSERT_TRUE(succeeded(copy->settle(catalogue() + "/Day", false)));
    ASSERT_EQ(::unlink((catalogue() + "/Day/clip.mov").c_str()), 0);
    writeFile(catalogue() + "/Day/clip.mov");
    writeFile(catalogue() + "/Day/new.mov");
    ASSERT_TRUE(succeeded(copy->settle(catalogue() + "/F3", true)));
    ASSERT_TRUE(removeRecursively(catalogue() + "/F3"));
    ASSERT_TRUE(succeeded(copy->settle(catalogue() + "/Not there/at all", true)));
    date(catalogue() + "/F4", kDate + 60);

    const auto kept = copy->wait();
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, history() + "/T.20200913122640");
    EXPECT_EQ(elementsOf(*kept, {.inodes = links}), before);
    EXPECT_FALSE(itemExists(root.path() + "/version"));
    EXPECT_FALSE(copy->settle(root.path() + "/elsewhere", false));
}

TEST_P(VersionCopy, TakesTheNextFreeNameAndLeavesNothingWhenStopped)
{
    ASSERT_TRUE(createDirectories(history() + "/T.20200913122640"));
    EXPECT_EQ(start(GetParam())->wait().value_or(""), history() + "/T.20200913122640 2");

    auto stopped = start(GetParam());
    ASSERT_TRUE(stopped);
    stopped.reset();
    EXPECT_FALSE(itemExists(root.path() + "/version"));
    const auto versions = listDirectory(history()).value_or(Lines());
    EXPECT_LE(versions.size(), 3U);
    for (const std::string& version : versions) {
        if (version != "T.20200913122640") {
            EXPECT_EQ(elementsOf(history() + '/' + version), elementsOf(catalogue()));
        }
    }
}

TEST_P(VersionCopy, HeldCopiesOnlyWhatIsSettledUntilLetGoOrWaitedFor)
{
    const bool links = GetParam();
    const Lines before = elementsOf(catalogue(), {.inodes = links});
    const auto holds = std::make_shared<catalog::VersionHolds>();
    auto first = holds->hold();
    auto second = holds->hold();
    const auto copy = start(links, holds);
    ASSERT_TRUE(copy);

    ASSERT_TRUE(succeeded(copy->settle(catalogue() + "/F3/deep", false)));
    ASSERT_EQ(::unlink((catalogue() + "/F3/deep/clip 0.mov").c_str()), 0);
    // The root and the folders on the way were copied, with the entries of each, and no more,
    // also once one of the two holds is gone.
    first.reset();
    EXPECT_TRUE(itemExists(root.path() + "/version/F3/deep/clip 0.mov"));
    EXPECT_TRUE(itemExists(root.path() + "/version/F4"));
    EXPECT_FALSE(itemExists(root.path() + "/version/F4/deep"));
    EXPECT_FALSE(copy->isDone());

    second.reset();
    const auto kept = copy->wait();
    ASSERT_TRUE(kept);
    EXPECT_EQ(elementsOf(*kept, {.inodes = links}), before);

    // Waiting for one that is still held lets it go; one that goes while held leaves nothing.
    const auto held = holds->hold();
    EXPECT_TRUE(start(links, holds)->wait());
    start(links, holds).reset();
    EXPECT_FALSE(itemExists(root.path() + "/version"));
    EXPECT_EQ(listDirectory(history()).value_or(Lines()).size(), 2U);
}

INSTANTIATE_TEST_SUITE_P(, VersionCopy, testing::Bool(), [](const auto& info) {
    return info.param ? "WithLinks" : "WithoutLinks";
});

} // namespace
} // namespace orvane::test
