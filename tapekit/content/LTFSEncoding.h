#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// The characters that are percent-encoded on tape. Stored tapes rely on this exact set.
inline constexpr std::string_view kIllegalChars = "%*?<>\"|\\:/^";

/// The most characters (code points, composed) that a tape takes in one name.
inline constexpr std::size_t kLongestTapeName = 255;

bool contains_unichar(std::string_view characters, char character);

/// One name with each of `characters` written as "%XX". The result is never shortened: a name that
/// grows past the tape's limit is refused by the tape.
std::string
stringByAddingPercentEncodingForUnicodeChars(std::string_view name,
                                             std::string_view characters = kIllegalChars);

/// A path with every component encoded. A leading slash is kept.
std::string
stringByEncodingPathComponentsContainingCharacters(std::string_view path,
                                                   std::string_view characters = kIllegalChars);

/// One name with the escapes decoded that the encoding writes: those of `kIllegalChars`, in upper
/// case. Any other "%XX" stays as it is, as on a tape that another program wrote it is part of the
/// name. The name comes back unchanged when an escape is malformed, when the result is not UTF-8,
/// or when it would not be a single path component.
std::string decodedString(std::string_view name);

/// The decoded names of the entries of one folder. An entry keeps its name as it is stored where
/// decoding would give it the name that another entry ends up with, so that no two are alike; a
/// folder that this program wrote gets every name back decoded.
std::vector<std::string> decodedSiblingNames(std::span<const std::string> names);

/// A path with every component decoded.
std::string stringByDecodingPathComponents(std::string_view path);

/// Whether joining `name` to a folder names an entry of that very folder.
bool isSinglePathComponent(std::string_view name);

} // namespace orvane
