#include "tapekit/content/LTFSEncoding.h"

#include "platform/Paths.h"
#include "platform/Text.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <utility>

namespace orvane {
namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr int kHexBase = 16;
constexpr std::size_t kEscapeDigits = 2;

std::optional<char> escapedByte(std::string_view digits)
{
    unsigned char byte = 0;
    const auto parsed = std::from_chars(digits.begin(), digits.end(), byte, kHexBase);
    if (digits.size() != kEscapeDigits || parsed.ptr != digits.end())
        return std::nullopt;
    return static_cast<char>(byte);
}

std::string escaped(char character)
{
    const auto byte = static_cast<unsigned char>(character);
    return {'%', kHexDigits[byte / kHexBase], kHexDigits[byte % kHexBase]};
}

/// Decodes what the encoding writes. Another program's escapes are part of the name it chose.
std::optional<std::string> withoutEscapes(std::string_view name)
{
    std::string decoded;
    for (std::size_t at = 0; at < name.size(); ++at) {
        if (name[at] != '%') {
            decoded += name[at];
            continue;
        }
        const auto escape = name.substr(at, 1 + kEscapeDigits);
        const auto byte = escapedByte(escape.substr(1));
        if (!byte)
            return std::nullopt;
        if (contains_unichar(kIllegalChars, *byte) && escape == escaped(*byte))
            decoded += *byte;
        else
            decoded += escape;
        at += kEscapeDigits;
    }
    return decoded;
}

template <typename Convert>
std::string convertComponents(std::string_view path, Convert convert)
{
    if (path.find('/') == std::string_view::npos)
        return convert(path);

    std::string result;
    for (const auto& component : pathComponents(path))
        result = component == "/" ? "/" : joinPath(result, convert(component));
    return result;
}

} // namespace

bool contains_unichar(std::string_view characters, char character)
{
    return characters.find(character) != std::string_view::npos;
}

std::string stringByAddingPercentEncodingForUnicodeChars(std::string_view name,
                                                         std::string_view characters)
{
    std::string encoded;
    encoded.reserve(name.size());
    for (const char character : name) {
        if (!contains_unichar(characters, character)) {
            encoded += character;
            continue;
        }
        encoded += escaped(character);
    }
    return encoded;
}

std::string stringByEncodingPathComponentsContainingCharacters(std::string_view path,
                                                               std::string_view characters)
{
    const auto encode = [characters](std::string_view name) {
        return stringByAddingPercentEncodingForUnicodeChars(name, characters);
    };
    return path == "/" ? encode(path) : convertComponents(path, encode);
}

std::string decodedString(std::string_view name)
{
    if (!contains_unichar(name, '%'))
        return std::string(name);

    const auto decoded = withoutEscapes(name);
    if (!decoded || !isSinglePathComponent(*decoded) || !isValidUtf8(*decoded))
        return std::string(name);
    return *decoded;
}

std::vector<std::string> decodedSiblingNames(std::span<const std::string> names)
{
    std::vector<std::string> decoded;
    decoded.reserve(names.size());
    std::ranges::transform(names, std::back_inserter(decoded), decodedString);
    if (std::ranges::equal(names, decoded))
        return decoded;

    // Where entries come out alike, those that were decoded keep their stored names instead. That
    // may take a name that another entry was given, so the folder is looked at again until no two
    // are alike. A name that another entry stores but decodes to something else is free: a folder
    // holding "100%3A" and "100:" goes to tape as "100%253A" and "100%3A".
    std::vector<std::string_view> plain(decoded.begin(), decoded.end());
    std::unordered_map<std::string_view, std::vector<std::size_t>> holders;
    std::vector<std::string_view> crowded;
    const auto hold = [&](std::size_t index) {
        auto& held = holders[plain[index]];
        held.push_back(index);
        if (held.size() == 2)
            crowded.push_back(plain[index]);
    };
    for (std::size_t index = 0; index < names.size(); ++index)
        hold(index);
    while (!crowded.empty()) {
        const std::string_view name = crowded.back();
        crowded.pop_back();
        for (const std::size_t index : std::exchange(holders[name], {})) {
            if (plain[index] == names[index]) {
                holders[name].push_back(index);
                continue;
            }
            plain[index] = names[index];
            hold(index);
        }
    }
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (plain[index] == names[index])
            decoded[index] = names[index];
    }
    return decoded;
}

std::string stringByDecodingPathComponents(std::string_view path)
{
    return convertComponents(path, decodedString);
}

bool isSinglePathComponent(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && !contains_unichar(name, '/')
           && !contains_unichar(name, '\0');
}

} // namespace orvane
