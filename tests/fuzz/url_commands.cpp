// A command URL as a launch or a script hands it over, read as the URL commands read it: its
// parts, each item's value decoded a second time, and a list of sources split and cleaned.

#include "app/urls/URLComponents.h"
#include "tests/fuzz/Fuzzing.h"

#include <QByteArrayList>
#include <QString>

using namespace orvane;
using orvane::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text = fuzz::bytesOf(data, size).toByteArray();
    const std::optional<URLComponents> components = URLComponents::parse(text);
    if (!components)
        return 0;
    require(text.startsWith(components->scheme + "://"), "a URL begins with its scheme");

    for (const URLComponents::QueryItem& item : components->queryItems) {
        const URLComponents::QueryItem* first = components->item(item.name);
        require(first != nullptr && first <= &item, "the first item of a name counts");
        if (!item.value)
            continue;
        if (const std::optional<QByteArray> decoded = removingPercentEncoding(*item.value))
            require(decodedOrAsGiven(*item.value) == *decoded, "a value decodes alike both ways");
        else
            require(decodedOrAsGiven(*item.value) == *item.value, "a value that fails stays");
        for (const QByteArray& source : item.value->split('|')) {
            const QByteArray path = unquoted(decodedOrAsGiven(source.trimmed()));
            if (isFullDiskPath(path))
                require(expandingHome(path).startsWith('/'), "a full path stays full");
            else
                (void)relativePathReason(QString::fromUtf8(item.name), path);
        }
    }
    return 0;
}
