// The names of a tape's entries as its index lists them, decoded as the tape's tree is built: one
// folder's names, split from the input at each line feed, and each name as a path.

#include "tapekit/content/LTFSEncoding.h"
#include "tests/fuzz/Fuzzing.h"

#include <set>

using namespace orvane;
using orvane::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> names;
    std::set<std::string> stored;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        // A folder does not list one name twice, nor a name that is not one entry's.
        if (const std::string name(text.substr(at, end - at));
            isSinglePathComponent(name) && stored.insert(name).second)
            names.push_back(name);
        at = end + 1;
    }

    const std::vector<std::string> decoded = decodedSiblingNames(names);
    require(decoded.size() == names.size(), "each entry keeps a name");
    require(std::set<std::string>(decoded.begin(), decoded.end()).size() == decoded.size(),
            "no two entries of a folder end up with one name");
    for (std::size_t index = 0; index < names.size(); ++index) {
        require(isSinglePathComponent(decoded[index]), "a decoded name names one entry");
        const std::string alone = decodedString(names[index]);
        require(decoded[index] == alone || decoded[index] == names[index],
                "a name is decoded, or kept as stored");
        // What this program writes, it reads back as it was.
        if (alone != names[index])
            require(decodedString(stringByAddingPercentEncodingForUnicodeChars(alone)) == alone,
                    "a decoded name, encoded again, decodes to itself");
        (void)stringByDecodingPathComponents(names[index]);
    }
    return 0;
}
