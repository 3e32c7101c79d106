#include "tapekit/content/LTFSEncoding.h"

#include "platform/Paths.h"
#include "platform/Text.h"

#include <charconv>
#include <optional>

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

std::optional<std::string> withoutEscapes(std::string_view name)
{
    std::string decoded;
    for (std::size_t at = 0; at < name.size(); ++at) {
        if (name[at] != '%') {
            decoded += name[at];
            continue;
        }
        const auto byte = escapedByte(name.substr(at + 1, kEscapeDigits));
        if (!byte)
            return std::nullopt;
        decoded += *byte;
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
        const auto byte = static_cast<unsigned char>(character);
        encoded += {'%', kHexDigits[byte / kHexBase], kHexDigits[byte % kHexBase]};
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
