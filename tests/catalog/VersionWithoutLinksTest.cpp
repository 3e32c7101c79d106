#include "platform/Files.h"
#include "platform/Paths.h"
#include "tapekit/catalog/VersionCopy.h"
#include "tests/catalog/Elements.h"
#include "tests/support/SimulatedLibrary.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Testing.h"

#include <fmt/core.h>

#include <unistd.h>

namespace orvane::test {
namespace {

// A tape's volume makes no hard links, as a disk of another system's format may not.
TEST(VersionWithoutLinks, IsCopiedWholeAndSaysSoOnce)
{
    REQUIRE_FUSE();
    SimulatedLibrary library;
    const std::string root = library.mount();
    const std::string catalogue = root + "/T";
    for (int file = 0; file < 40; ++file)
        writeFile(catalogue + fmt::format("/Day {}/clip {}.mov", file % 4, file));
    ASSERT_EQ(::symlink("clip 0.mov", (catalogue + "/Day 0/link").c_str()), 0);
    const timespec times[] = {{1'600'000'000, 0}, {1'600'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (catalogue + "/Day 1").c_str(), times, 0), 0);
    ASSERT_TRUE(createDirectories(root + "/T.history"));
    const auto before = elementsOf(catalogue);

    std::vector<Error> told;
    auto copy = catalog::VersionCopy::start({.catalogPath = catalogue,
                                             .workPath = root + "/work",
                                             .historyPath = root + "/T.history",
                                             .stamp = "20200913122640"},
                                            [&](const Error& error) { told.push_back(error); });
    ASSERT_TRUE(copy);
    const auto kept = (*copy)->wait();

    ASSERT_TRUE(kept) << kept.error().toString().toStdString();
    EXPECT_EQ(elementsOf(*kept), before);
    EXPECT_EQ(told.size(), 1U);
    EXPECT_FALSE(itemExists(root + "/work"));
}

} // namespace
} // namespace orvane::test
