#include "tapekit/content/LTFSEncoding.h"
#include "tapekit/content/QVLLTFSStringEncoder.h"

#include "tests/support/Testing.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <random>
#include <set>

namespace orvane::test {
namespace {

using Case = std::pair<std::string, std::string>;

const QVLLTFSStringEncoder encoder(QVLLTFSStringEncoderType::Encode);
const QVLLTFSStringEncoder decoder(QVLLTFSStringEncoderType::Decode);

std::vector<std::string> storedNames(const std::vector<std::string>& names)
{
    std::vector<std::string> stored;
    stored.reserve(names.size());
    std::ranges::transform(names, std::back_inserter(stored), [](const std::string& name) {
        return encoder.encodedStringForString(name);
    });
    return stored;
}

TEST(LTFSEncoding, NamesMakeTheRoundTrip)
{
    std::string longStored;
    for (int count = 0; count < 200; ++count)
        longStored += "%3A";

    for (const auto& [plain, stored] : std::vector<Case>{
             {"%*?<>\"|\\:^", "%25%2A%3F%3C%3E%22%7C%5C%3A%5E"},
             {"%41", "%2541"},
             {"%2E%2E", "%252E%252E"},
             {"🎬 café: e\u0301", "🎬 café%3A e\u0301"},
             {"/Volumes/T/x?y", "/Volumes/T/x%3Fy"},
             {"a:b/c", "a%3Ab/c"},
             {std::string(200, ':'), longStored},
             {"", ""},
         }) {
        EXPECT_EQ(encoder.encodedStringForString(plain), stored);
        EXPECT_EQ(decoder.encodedStringForString(stored), plain);
    }
    EXPECT_EQ(encoder.encodedStringForString("/"), "%2F");
}

TEST(LTFSEncoding, DecodesOnlyTheEscapesThatItWrites)
{
    for (const auto& [stored, plain] : std::vector<Case>{
             {"Report%20Final.pdf", "Report%20Final.pdf"},
             {"100%41.txt", "100%41.txt"},
             {"%3a%5c%C3%A9%2E", "%3a%5c%C3%A9%2E"},
             {"%41%3A%2541", "%41:%41"},
         })
        EXPECT_EQ(decodedString(stored), plain) << stored;
}

TEST(LTFSEncoding, GivesNoTwoEntriesOfAFolderOneName)
{
    const std::vector<std::string> stored{"a%3Ab", "a:b",      "%2541", "%41",
                                          "x%3Fy", "%2541%3A", "%41%3A"};
    EXPECT_EQ(decodedSiblingNames(stored), (std::vector<std::string>{"a%3Ab", "a:b", "%2541", "%41",
                                                                     "x?y", "%2541%3A", "%41%3A"}));
}

TEST(LTFSEncoding, GivesBackEveryNameItWroteBesideItsLookAlikes)
{
    for (const std::vector<std::string>& folder : std::vector<std::vector<std::string>>{
             {"100%3A", "100:"},
             {"a%25b", "a%b"},
             {"%253A", "%3A", ":"},
             {"x%5C%2A", "x\\*", "x%5C*", "x\\%2A"},
             {"%41", "A", "%2541"},
             {"caf\u00e9%3F", "caf\u00e9?"},
         }) {
        EXPECT_EQ(decodedSiblingNames(storedNames(folder)), folder) << folder.front();
    }
}

TEST(LTFSEncoding, AFolderOfNamesComesBackAsItWentToTape)
{
    // Names made of the pieces that escapes are made of, so that many look alike.
    const std::array<std::string_view, 10> pieces{"%", "2", "5", "3",      "A",
                                                  "a", ":", "?", "\u00e9", "F"};
    std::mt19937 random(20240501);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(1, 6);
    for (int round = 0; round < 500; ++round) {
        std::set<std::string> names;
        while (names.size() < 12) {
            std::string name;
            for (int count = length(random); count > 0; --count)
                name += pieces[piece(random)];
            names.insert(name);
        }
        const std::vector<std::string> folder(names.begin(), names.end());
        ASSERT_EQ(decodedSiblingNames(storedNames(folder)), folder);
    }
}

TEST(LTFSEncoding, KeepsNamesThatAreMalformedOrWouldLeaveTheirFolder)
{
    for (const std::string name : {"100%", "%4", "%41%", "%4G", "%-1", "%+1", "%FF", "%C3", "%2E",
                                   "%2E%2E", ".%2e", "..%2Fx", "a%2Fb", "%2F", "a%00b"}) {
        EXPECT_EQ(decodedString(name), name);
        EXPECT_EQ(decoder.encodedStringForString("/T/" + name), "/T/" + name);
    }
}

} // namespace
} // namespace orvane::test
