#include "engine/logs/LogTexts.h"

#include "platform/Host.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "tapekit/content/NameComparison.h"

#include <QLocale>

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace orvane {

namespace {

struct SizeUnit {
    const char* name;
    int decimals;
};

constexpr std::array<SizeUnit, 6> kSizeUnits{
    {{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};

constexpr std::size_t utf8SequenceLength(unsigned char leadByte)
{
    if (leadByte < 0xC0)
        return 1;
    if (leadByte < 0xE0)
        return 2;
    return leadByte < 0xF0 ? 3 : 4;
}

/// Of a character that is valid UTF-8.
char32_t codePointOf(std::string_view character)
{
    const auto byte = [&](std::size_t index) {
        return static_cast<char32_t>(static_cast<unsigned char>(character[index]));
    };
    if (character.size() == 1)
        return byte(0);
    char32_t codePoint = byte(0) & (0x7F >> character.size());
    for (std::size_t index = 1; index < character.size(); ++index)
        codePoint = (codePoint << 6) | (byte(index) & 0x3F);
    return codePoint;
}

// The character properties come from the system's Unicode library, so that they follow the
// Unicode version that it carries, unassigned code points of the ignorable ranges included.

bool hasProperty(char32_t codePoint, UProperty property)
{
    return u_hasBinaryProperty(static_cast<UChar32>(codePoint), property) != 0;
}

bool isInCategories(char32_t codePoint, std::uint32_t categories)
{
    return (U_GET_GC_MASK(static_cast<UChar32>(codePoint)) & categories) != 0;
}

constexpr char32_t kNonJoiner = 0x200C;
constexpr char32_t kJoiner = 0x200D;
constexpr char32_t kGraphemeJoiner = 0x034F;
constexpr char32_t kTextSelector = 0xFE0E;
constexpr char32_t kEmojiSelector = 0xFE0F;
constexpr char32_t kFirstIdeographicSelector = 0xE0100;
constexpr char32_t kFirstTag = 0xE0020;
constexpr char32_t kCancelTag = 0xE007F;

bool isTagSpec(char32_t codePoint)
{
    return codePoint >= kFirstTag && codePoint < kCancelTag;
}

bool isModifier(char32_t codePoint)
{
    return codePoint == kGraphemeJoiner || hasProperty(codePoint, UCHAR_VARIATION_SELECTOR);
}

bool isEmoji(char32_t codePoint)
{
    return hasProperty(codePoint, UCHAR_EXTENDED_PICTOGRAPHIC);
}

/// Shown as nothing, or changing how what is around it shows, wherever it stands: the controls
/// (C0, DEL and C1, among them NEL), the line and paragraph separators, the controls of direction
/// and the default-ignorable characters, except those that take part in spelling a language or
/// an emoji, which are judged where they stand.
bool isEscapedAnywhere(char32_t codePoint)
{
    if (isInCategories(codePoint, U_GC_CC_MASK | U_GC_ZL_MASK | U_GC_ZP_MASK)
        || hasProperty(codePoint, UCHAR_BIDI_CONTROL))
        return true;
    return hasProperty(codePoint, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) && codePoint != kNonJoiner
           && codePoint != kJoiner && !isModifier(codePoint) && !isTagSpec(codePoint)
           && codePoint != kCancelTag;
}

/// Which characters of a name are written as they are. Those of spelling are kept only in their
/// place: a non-joiner or joiner between two letters or two emoji (after any marks, modifiers and
/// tags of the one before), tags from an emoji to the cancel tag, and a variation selector or the
/// grapheme joiner after a character that it modifies. One alone at either end of the name or of
/// one of its components, or in a run of them, is escaped.
class SpellingContext {
public:
    explicit SpellingContext(std::u32string_view codePoints)
        : m_codePoints(codePoints)
        , m_kept(codePoints.size(), false)
    {
        for (std::size_t index = 0; index < m_codePoints.size(); ++index) {
            if (!m_kept[index])
                m_kept[index] = decide(index);
        }
    }

    bool isKept(std::size_t index) const { return m_kept[index]; }

private:
    char32_t at(std::size_t index) const
    {
        return index < m_codePoints.size() ? m_codePoints[index] : U'\0';
    }

    bool decide(std::size_t index)
    {
        const char32_t codePoint = m_codePoints[index];
        // Most characters of most names, without a look-up.
        if (codePoint < 0x80)
            return codePoint >= ' ' && codePoint != 0x7F;
        if (codePoint == kNonJoiner || codePoint == kJoiner)
            return isBetweenLettersOrEmoji(index);
        if (isModifier(codePoint))
            return index > 0 && isModifiable(index - 1, codePoint) && !isModifier(at(index + 1));
        if (isTagSpec(codePoint))
            return keepTagSequence(index);
        return codePoint != kCancelTag && !isEscapedAnywhere(codePoint);
    }

    /// A character as written that `modifier` may modify. A path's separators begin names. The
    /// text and emoji selectors choose only between the two forms of an emoji, and the
    /// supplementary selectors only between those of an ideograph; elsewhere they would make a
    /// name print like one without them.
    bool isModifiable(std::size_t index, char32_t modifier) const
    {
        const char32_t codePoint = m_codePoints[index];
        if (!m_kept[index] || codePoint == '/' || codePoint == '\\'
            || hasProperty(codePoint, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)
            || !isInCategories(codePoint,
                               U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK | U_GC_P_MASK | U_GC_S_MASK))
            return false;
        if (modifier == kTextSelector || modifier == kEmojiSelector)
            return hasProperty(codePoint, UCHAR_EMOJI);
        if (modifier >= kFirstIdeographicSelector)
            return hasProperty(codePoint, UCHAR_IDEOGRAPHIC);
        return true;
    }

    bool isBetweenLettersOrEmoji(std::size_t index) const
    {
        // What a joiner follows is the character that its marks, modifiers and tags belong to.
        std::size_t before = index;
        while (before > 0 && m_kept[before - 1] && isAttached(m_codePoints[before - 1]))
            --before;
        if (before == 0 || !m_kept[before - 1])
            return false;
        const char32_t previous = m_codePoints[before - 1];
        const char32_t next = at(index + 1);
        const auto isLetter = [](char32_t letter) {
            return isInCategories(letter, U_GC_L_MASK)
                   && !hasProperty(letter, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
        };
        return (isLetter(previous) && isLetter(next)) || (isEmoji(previous) && isEmoji(next));
    }

    static bool isAttached(char32_t codePoint)
    {
        return isInCategories(codePoint, U_GC_M_MASK)
               || hasProperty(codePoint, UCHAR_EMOJI_MODIFIER) || isTagSpec(codePoint)
               || codePoint == kCancelTag;
    }

    /// An emoji, one or more tags and the cancel tag: all of them are kept, or none.
    bool keepTagSequence(std::size_t first)
    {
        if (first == 0 || !m_kept[first - 1] || !isEmoji(m_codePoints[first - 1]))
            return false;
        std::size_t end = first;
        while (isTagSpec(at(end)))
            ++end;
        if (at(end) != kCancelTag)
            return false;
        std::fill(m_kept.begin() + static_cast<std::ptrdiff_t>(first),
                  m_kept.begin() + static_cast<std::ptrdiff_t>(end) + 1, true);
        return true;
    }

    std::u32string_view m_codePoints;
    std::vector<bool> m_kept;
};

QByteArray escapedBytes(std::string_view bytes)
{
    QByteArray escaped;
    for (const char byte : bytes)
        escaped += "\\x" + QByteArray(1, byte).toHex().toUpper();
    return escaped;
}

} // namespace

QString nameTakenText(std::string_view ownPath, std::string_view holderPath)
{
    const QString text = printableName(holderPath) + " took it";
    const std::string own = lastPathComponent(ownPath);
    const std::string holder = lastPathComponent(holderPath);
    if (own == holder || composedName(own) != composedName(holder))
        return text;
    return composedName(holder) == holder
               ? text + "; its name has its accents composed"
               : text + "; its name has its accents as separate characters";
}

QString hostAndUserText()
{
    return QString("%1 (%2)").arg(host::hostName(), host::fullUserName());
}

QString shortDateAndMediumTimeText(const QDateTime& date)
{
    // Qt has no medium style: its short time lacks the seconds.
    const QLocale locale;
    QString format = locale.dateTimeFormat(QLocale::ShortFormat);
    if (const qsizetype minutes = format.indexOf("mm"); minutes > 0 && !format.contains("ss"))
        format.insert(minutes + 2, format[minutes - 1] + QString("ss"));
    return locale.toString(date.toLocalTime(), format);
}

QString fileSizeText(std::uint64_t bytes)
{
    if (bytes == 0)
        return "Zero KB";
    if (bytes < 1000)
        return QString::number(bytes) + (bytes == 1 ? " byte" : " bytes");

    auto value = static_cast<double>(bytes);
    for (const auto& [name, decimals] : kSizeUnits) {
        value /= 1000;
        const double scale = std::pow(10, decimals);
        if (const double rounded = std::round(value * scale) / scale; rounded < 1000)
            return QLocale().toString(rounded) + ' ' + name;
    }
    return {};
}

QString textOrDash(const QVariantMap& info, const QString& key)
{
    const QString text = info.value(key).toString();
    return text.isEmpty() ? "-" : text;
}

QString printableName(std::string_view name)
{
    QByteArray printable;
    printable.reserve(std::ssize(name));
    const bool isAscii = std::ranges::all_of(name, [](char byte) { return (byte & 0x80) == 0; });
    // Bytes that are not UTF-8 are shown one by one, as are all of a name that is not UTF-8.
    if (isAscii || !isValidUtf8(name)) {
        for (const char byte : name) {
            const auto value = static_cast<unsigned char>(byte);
            if (byte == '\\')
                printable += "\\\\";
            else if (value < ' ' || value > '~')
                printable += escapedBytes({&byte, 1});
            else
                printable += byte;
        }
        return QString::fromUtf8(printable);
    }

    std::vector<std::string_view> characters;
    std::u32string codePoints;
    characters.reserve(name.size());
    codePoints.reserve(name.size());
    for (std::size_t index = 0; index < name.size();) {
        const std::size_t length = utf8SequenceLength(static_cast<unsigned char>(name[index]));
        characters.push_back(name.substr(index, length));
        codePoints.push_back(codePointOf(characters.back()));
        index += length;
    }
    const SpellingContext context(codePoints);
    for (std::size_t index = 0; index < characters.size(); ++index) {
        const std::string_view character = characters[index];
        if (codePoints[index] == '\\')
            printable += "\\\\";
        else if (context.isKept(index))
            printable.append(character.data(), std::ssize(character));
        else
            printable += escapedBytes(character);
    }
    return QString::fromUtf8(printable);
}

} // namespace orvane
