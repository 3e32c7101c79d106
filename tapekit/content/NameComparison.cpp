#include "tapekit/content/NameComparison.h"

#include "platform/Text.h"

#include <QCollator>
#include <QString>

#include <algorithm>

namespace orvane {
namespace {

bool isUnicodeBeyondAscii(std::string_view name)
{
    return !isAscii(name) && isValidUtf8(name);
}

} // namespace

bool isAscii(std::string_view name)
{
    constexpr unsigned char kLastAscii = 0x7F;
    return std::ranges::all_of(name, [](unsigned char byte) { return byte <= kLastAscii; });
}

std::string composedName(std::string_view name)
{
    if (!isUnicodeBeyondAscii(name))
        return std::string(name);
    return toQString(name).normalized(QString::NormalizationForm_C).toStdString();
}

std::string caseFoldedName(std::string_view name)
{
    if (isUnicodeBeyondAscii(name))
        return toQString(name)
            .toCaseFolded()
            .normalized(QString::NormalizationForm_D)
            .toStdString();

    std::string folded(name);
    for (char& byte : folded) {
        if (byte >= 'A' && byte <= 'Z')
            byte = static_cast<char>(byte - 'A' + 'a');
    }
    return folded;
}

int localizedCaseInsensitiveCompare(std::string_view left, std::string_view right)
{
    thread_local const QCollator collator;
    return collator.compare(toQString(left).toCaseFolded(), toQString(right).toCaseFolded());
}

} // namespace orvane
