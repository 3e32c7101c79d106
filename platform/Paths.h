#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Arithmetic on paths, which are bytes. Nothing here touches the disk.

namespace orvane {

/// "/a//b/" gives "/", "a", "b": the leading slash counts as a component.
std::vector<std::string> pathComponents(std::string_view path);
std::string pathWithComponents(const std::vector<std::string>& components);

/// The two with one slash between them; either may be empty.
std::string joinPath(std::string_view base, std::string_view more);

/// "/a/b/" gives "b"; "/" gives "/".
std::string lastPathComponent(std::string_view path);

/// "/a/b" gives "/a"; "/a" and "/" give "/"; "a" gives "".
std::string parentPath(std::string_view path);

/// The last component's extension without its dot. A leading dot starts none.
std::string pathExtension(std::string_view path);
std::string pathWithoutExtension(std::string_view path);

/// Without ".", "..", doubled and trailing slashes.
std::string normalizedPath(std::string_view path);

/// What follows `root` in `path`, by whole components: "" for the root itself, nothing outside it.
std::optional<std::string> pathRelativeTo(std::string_view path, std::string_view root);
bool isAtOrBelow(std::string_view path, std::string_view root);

/// The longest leading path that all share; nothing when there are no paths.
std::optional<std::string> sharedRootPathOfContentStrings(const std::vector<std::string>& paths);

/// The paths relative to `root`, leaving out those that lie elsewhere.
std::vector<std::string> arrayByRemovingRootPath(const std::vector<std::string>& paths,
                                                 std::string_view root);

/// `components` without `root` when it begins with all of it; otherwise unchanged.
std::vector<std::string> arrayByRemovingRootComponents(std::vector<std::string> components,
                                                       const std::vector<std::string>& root);

} // namespace orvane
