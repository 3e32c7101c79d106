#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvane {

/// The command line of catalogfs: `catalogfs [OPTION...] SOURCE MOUNTPOINT`.
struct CatalogFsArguments {
    /// None unless exactly two folders are named.
    static std::optional<CatalogFsArguments> parse(std::span<char* const> words);

    std::string source;
    std::string mountPoint;
    bool directIo = false;
    bool useInodes = false;
    /// The options that libfuse is to see.
    std::vector<std::string> fuseOptions;
};

} // namespace orvane
