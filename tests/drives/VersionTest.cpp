// Version numbers and the tape kit's small text helpers.

#include "tapekit/checks/Version.h"
#include "tapekit/checks/TextHelpers.h"
#include "tapekit/ltfs/StringAdditions.h"
#include "tests/support/Testing.h"

#include <QJsonValue>

namespace orvane::test {
namespace {

TEST(Version, IsMadeOfIntegersOnly)
{
    for (const char* valid : {"2.4.5.0", "+3.1", "-1.0", "7"})
        EXPECT_TRUE(Version::fromString(valid)) << valid;
    for (const char* invalid :
         {"", "4..0", "1.2-beta", "1.2.", "1. 2", "1.2\n", "+", "9223372036854775808"})
        EXPECT_FALSE(Version::fromString(invalid)) << invalid;
    EXPECT_FALSE(Version::fromJson(4));
}

TEST(Version, ComparesByValueAndKnowsItsMajorNumber)
{
    const auto v = Version::literal;
    EXPECT_TRUE(v("4.4") == v("4.4.0") && v("4.4.0") == v("4.4"));
    for (const auto& [older, newer] : {std::pair("4.4", "4.4.1"),
                                       {"1.9", "1.10"},
                                       {"1.0.9", "1.1"},
                                       {"0.9", "10"},
                                       {"1.a", "1.b"}})
        EXPECT_TRUE(v(older) < v(newer) && v(newer) > v(older)) << older;

    EXPECT_TRUE(v("..5").isMajorVersion(5));
    EXPECT_TRUE(v("beta.4").isMajorVersion(0));
    EXPECT_TRUE(v("2.9.9").updateRequired());
    EXPECT_FALSE(v("3.14.0").updateRequired());
}

TEST(TextHelpers, MatchingJoinsWholeMatches)
{
    EXPECT_EQ(matchingString("v([0-9.]+)", "v1.2 and v3"), "v1.2v3");
    EXPECT_EQ(matchingString("(", "("), "");
}

TEST(StringAdditions, CutAndCompareTexts)
{
    EXPECT_EQ(qvl_trimmedValue("  Day 1,."), "Day 1");
    EXPECT_EQ(relativePathToPath("/a/b/c", "/a"), "/b/c");
    EXPECT_EQ(relativePathToPath("/a/b/c", ""), std::nullopt);
    for (const auto& [component, rest] :
         {std::pair("Tape", "/a/b"), {"b", ""}, {"x", "/mnt/Tape/a/b"}})
        EXPECT_EQ(stringByRemovingPathComponentsIncludingComponent("/mnt/Tape/a/b", component),
                  rest);

    for (const auto& [version, other, expected] : {std::tuple("2.4.10", "2.4.9", true),
                                                   {"2.4", "2.4.1", false},
                                                   {"2.4", "2.4", true},
                                                   {"2.4.0", "2.4", false},
                                                   {"2.4b", "2.4", false}})
        EXPECT_EQ(qvl_versionEqualOrGreaterThan(version, other), expected)
            << version << ' ' << other;

    EXPECT_EQ(
        dictionaryContainingLTFSDeviceInformation("Device Name = 1 , a=b=c, Serial Number = ABC,"),
        (QVariantMap{{"Device Name", "1"}, {"Serial Number", "ABC"}}));
}

} // namespace
} // namespace orvane::test
