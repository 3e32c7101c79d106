#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "tests/support/Testing.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;

struct PlantedInclude {
    const char* file;
    const char* include;
    bool climbs;
};

// Against the order that docs/architecture.md gives; each case is one file in a tree of its own.
constexpr PlantedInclude kIncludes[] = {
    // Each of these closes a circle below the first folder.
    {"app/drives/sheets/Planted.h", "app/drives/QVLDrivesCollectionViewModel.h", true},
    {"app/drives/base/Planted.h", "app/drives/library/LibraryContents.h", true},
    {"app/drives/library/Planted.h", "app/drives/sheets/QVLDriveEvent.h", true},
    {"app/flows/transfers/Planted.h", "app/flows/QVLFlowViewModel.h", true},
    {"app/flows/folders/Planted.h", "app/flows/transfers/QVLTransfersViewModel.h", true},
    {"app/shell/support/requests/Planted.h", "app/shell/support/SupportSettings.h", true},
    // A subfolder stays in its folder's place among the layer's folders.
    {"app/drives/sheets/Planted.h", "app/flows/QVLFlowViewModel.h", true},
    // A subfolder that the order does not give.
    {"app/widgets/extra/Planted.h", "app/widgets/BusySpinner.h", true},
    {"app/drives/Planted.h", "app/drives/sheets/QVLDriveEvent.h", false},
    {"app/drives/sheets/Planted.h", "app/drives/base/SpanningInfo.h", false},
    {"app/drives/sheets/Planted.h", "app/drives/library/LibraryContents.h", false},
    {"app/drives/library/Planted.h", "app/base/Alert.h", false},
    {"app/shell/support/Planted.h", "app/shell/support/requests/GXRequest.h", false},
    {"simulator/tools/ltfs/Planted.h", "simulator/tools/Messages.h", false},
};

/// Checks a tree of the checker, the order and the planted files alone: whether it fails, and
/// what it said.
std::pair<bool, std::string> check(const std::vector<std::pair<std::string, std::string>>& files)
{
    const std::string source = ORVANE_SOURCE_FOLDER;
    const TemporaryFolder tree;
    for (const char* copied : {"tools/check-includes", "docs/architecture.md"})
        tree.write(copied, readFile(joinPath(source, copied)).value());
    for (const auto& [path, text] : files)
        tree.write(path, text);
    const auto checked =
        runProcess({.program = "python3", .arguments = {tree / "tools/check-includes"}});
    EXPECT_TRUE(succeeded(checked));
    return checked ? std::pair(!checked->exit.succeeded(), checked->standardError)
                   : std::pair(true, std::string());
}

std::string including(const std::string& header)
{
    return "#pragma once\n\n#include \"" + header + "\"\n";
}

TEST(IncludeOrder, FailsOnAnIncludeThatClimbsAtAnyDepth)
{
    for (const PlantedInclude& planted : kIncludes) {
        SCOPED_TRACE(std::string(planted.file) + " includes " + planted.include);
        const auto [failed, said] = check({{planted.file, including(planted.include)}});
        EXPECT_EQ(failed, planted.climbs) << said;
        if (planted.climbs) {
            EXPECT_THAT(said, HasSubstr(planted.file));
        }
    }
}

TEST(IncludeOrder, FailsOnAHeaderThatItsFolderKeepsToItselfIncludedFromOutside)
{
    const std::pair<std::string, std::string> kept{
        "tapekit/catalog/Kept.h", "#pragma once\n\n// Private to its folder: for the test.\n"};
    for (const auto& [file, fails] : std::vector<std::pair<std::string, bool>>{
             {"engine/steps/Planted.cpp", true},
             {"tapekit/drives/Planted.cpp", true},
             {"tapekit/catalog/Planted.cpp", false},
         }) {
        SCOPED_TRACE(file);
        const auto [failed, said] = check({kept, {file, including(kept.first)}});
        EXPECT_EQ(failed, fails) << said;
        if (fails) {
            EXPECT_THAT(said, HasSubstr(file + ":3: tapekit/catalog/Kept.h"));
        }
    }
}

} // namespace
} // namespace orvane::test
