// A name as an item on disk or on a tape carries it, written into the transfer log and the hash
// list as one line that no reader takes for more.

#include "engine/logs/LogTexts.h"
#include "tests/fuzz/Fuzzing.h"

using namespace orvane;
using orvane::fuzz::require;

namespace {

/// Those that would end the line or turn it, in any reader.
bool breaksTheLine(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029
           || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E
           || c == 0x200F || c == 0x061C || c == 0xFEFF;
}

/// The stored name back from its printed form, which only escapes add to.
std::string storedName(const QString& printable)
{
    const QByteArray text = printable.toUtf8();
    std::string name;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] != '\\') {
            name += text[at];
        } else if (text.sliced(at).startsWith("\\\\")) {
            name += '\\';
            at += 1;
        } else {
            require(text.sliced(at).startsWith("\\x") && at + 3 < text.size(),
                    "a backslash starts an escape");
            bool isByte = false;
            name += char(text.sliced(at + 2, 2).toUInt(&isByte, 16));
            require(isByte, "an escape writes a byte");
            at += 3;
        }
    }
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const QString printable = printableName(name);
    require(!printable.isEmpty() || name.empty(), "a name is never printed as nothing");
    for (const char32_t c : printable.toUcs4())
        require(!breaksTheLine(c), "a printed name is one line, in the order it is stored");
    // What the name held is there to be found: every byte, as it was or written out.
    require(storedName(printable) == name, "the printed name gives back the stored one");
    return 0;
}
