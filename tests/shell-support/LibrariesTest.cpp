#include "app/shell/support/AboutWindowController.h"
#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/Text.h"
#include "tests/support/windows/Windows.h"

#include <set>

namespace orvane::test {
namespace {

using testing::HasSubstr;

/// The shared objects that the binaries of the build ask for by name, besides the build's own.
std::set<QString> sharedObjectsOfTheBuild()
{
    const std::string build = parentPath(places::programFolder());
    std::vector<std::string> binaries{build + "/bin/orvane", build + "/bin/catalogfs"};
    std::set<QString> own;
    const std::string libraries = build + "/lib";
    for (const std::string& name : listDirectory(libraries).value_or(std::vector<std::string>())) {
        if (name.ends_with(".so")) {
            binaries.push_back(joinPath(libraries, name));
            own.insert(toQString(name));
        }
    }
    std::set<QString> needed;
    for (const std::string& binary : binaries) {
        const auto read = runProcess({.program = "readelf", .arguments = {"--dynamic", binary}});
        EXPECT_TRUE(read && read->exit.succeeded()) << binary;
        for (const QString& line : toQString(read ? read->standardOutput : "").split('\n')) {
            if (!line.contains("(NEEDED)"))
                continue;
            const QString name = line.section('[', 1).section(']', 0, 0);
            if (!own.contains(name))
                needed.insert(name);
        }
    }
    return needed;
}

TEST(Libraries, TheAboutWindowAndThePackageNameEachThatTheBuildLinksWithItsLicence)
{
    const std::vector<LinkedLibrary> libraries = AboutWindowController::linkedLibraries();
    const auto isLinkedAs = [](const LinkedLibrary& library, const QString& sharedObject) {
        return std::ranges::any_of(library.sharedObjects, [&](const QString& beginning) {
            return sharedObject.startsWith(beginning);
        });
    };
    std::set<QString> needed = sharedObjectsOfTheBuild();
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // A sanitizer's runtime is no part of what is shipped, and its instrumentation keeps linked
    // what an ordinary build leaves out as unused: the OpenGL libraries that Qt brings along.
    std::erase_if(needed, [](const QString& sharedObject) {
        return std::ranges::any_of(
            std::initializer_list<const char*>{"libasan.", "libubsan.", "libtsan.", "libGLX.",
                                               "libOpenGL."},
            [&](const char* runtime) { return sharedObject.startsWith(runtime); });
    });
#endif
    ASSERT_GT(needed.size(), 10);
    for (const QString& sharedObject : needed) {
        EXPECT_TRUE(std::ranges::any_of(
            libraries,
            [&](const LinkedLibrary& library) { return isLinkedAs(library, sharedObject); }))
            << sharedObject.toStdString() << " is linked and listed nowhere";
    }
    for (const LinkedLibrary& library : libraries) {
        if (library.sharedObjects.isEmpty())
            continue;
        EXPECT_TRUE(std::ranges::any_of(
            needed, [&](const QString& sharedObject) { return isLinkedAs(library, sharedObject); }))
            << library.name.toStdString() << " is listed and not linked";
    }

    const std::string copyright =
        readFile(parentPath(places::programFolder()) + "/share/doc/orvane/copyright").value_or("");
    AboutWindowController about;
    about.show();
    for (const LinkedLibrary& library : libraries) {
        EXPECT_THAT(copyright,
                    HasSubstr(' ' + (library.name + ": " + library.licence).toStdString() + '\n'));
        EXPECT_TRUE(showsText(library.name, &about)) << library.name.toStdString();
        EXPECT_TRUE(showsText(library.licence, &about)) << library.licence.toStdString();
    }
    saveScreenshot(&about, "about");
}

} // namespace
} // namespace orvane::test
