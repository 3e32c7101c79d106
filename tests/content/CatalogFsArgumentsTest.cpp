#include "tapekit/catalogfs/CatalogFsArguments.h"
#include "tests/support/Testing.h"

namespace orvane::test {
namespace {

std::optional<CatalogFsArguments> parsed(std::vector<std::string> words)
{
    std::vector<char*> pointers;
    pointers.reserve(words.size());
    for (auto& word : words)
        pointers.push_back(word.data());
    return CatalogFsArguments::parse(pointers);
}

TEST(CatalogFsArguments, TakesTheWholeCommandLineAndPassesOnlyWhatLinuxKnows)
{
    const auto arguments = parsed(
        {"-f", "-r", "-odirect_io", "-ouse_ino", "-oallow_other", "-oauto_cache", "-onoappledouble",
         "-odaemon_timeout=60", "-olocal", "-oblocksize=65536", "-ovolname=LTO Archive,allow_other",
         "-ovolicon=/usr/share/AppIcon.icns", "/catalogs", "/run/mount"});
    ASSERT_TRUE(arguments);
    EXPECT_EQ(arguments->source, "/catalogs");
    EXPECT_EQ(arguments->mountPoint, "/run/mount");
    EXPECT_TRUE(arguments->directIo);
    EXPECT_TRUE(arguments->useInodes);
    EXPECT_EQ(arguments->fuseOptions, (std::vector<std::string>{"-f", "-r", "-oauto_cache"}));

    EXPECT_FALSE(parsed({"-f", "/catalogs"}));
    EXPECT_FALSE(parsed({"/catalogs", "/run/mount", "/third"}));
}

} // namespace
} // namespace orvane::test
