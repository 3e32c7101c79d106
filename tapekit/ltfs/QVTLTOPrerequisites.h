#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvane {

/// Where the programs are that the tape kit starts. Every answer is looked up anew, on any thread,
/// so an installation or a changed preference counts from the next command on.
class QVTLTOPrerequisites {
public:
    QVTLTOPrerequisites() = delete;

    // Our own build's tools while it is enabled, otherwise the vendor's. They need not exist.
    static std::string ltfsLaunchPath();
    static std::string mkltfsLaunchPath();
    static std::string ltfsckLaunchPath();

    /// The whole environment of an LTFS tool, which makes it print English in UTF-8.
    static std::vector<std::string> toolEnvironment();

    /// The catalogue's file system, which is installed beside the program.
    static std::optional<std::string> catalogFSPath();

    /// No Linux that runs the program is too old for the catalogue's file system.
    static bool osVersionInvalidatesBindfs() { return false; }
};

} // namespace orvane
