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

TEST(IncludeOrder, FailsOnAnIncludeThatClimbsAtAnyDepth)
{
    const std::string source = ORVANE_SOURCE_FOLDER;
    for (const PlantedInclude& planted : kIncludes) {
        SCOPED_TRACE(std::string(planted.file) + " includes " + planted.include);
        const TemporaryFolder tree;
        tree.write("tools/check-includes",
                   readFile(joinPath(source, "tools/check-includes")).value());
        tree.write("docs/architecture.md",
                   readFile(joinPath(source, "docs/architecture.md")).value());
        tree.write(planted.file,
                   "#pragma once\n\n#include \"" + std::string(planted.include) + "\"\n");

        const auto checked =
            runProcess({.program = "python3", .arguments = {tree / "tools/check-includes"}});
        ASSERT_TRUE(succeeded(checked));
        EXPECT_EQ(checked->exit.succeeded(), !planted.climbs) << checked->standardError;
        if (planted.climbs) {
            EXPECT_THAT(checked->standardError, HasSubstr(planted.file));
        }
    }
}

} // namespace
} // namespace orvane::test
