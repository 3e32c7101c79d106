#include "app/urls/URLComponents.h"

#include "platform/Places.h"

#include "platform/Text.h"

#include <algorithm>
#include <cctype>

namespace orvane {

namespace {

struct Decoding {
    QByteArray bytes;
    bool hasStrayPercent = false;
};

bool startsEscape(const QByteArray& text, qsizetype at)
{
    return text[at] == '%' && at + 2 < text.size() && std::isxdigit(uchar(text[at + 1]))
           && std::isxdigit(uchar(text[at + 2]));
}

Decoding decode(const QByteArray& text)
{
    Decoding result;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (startsEscape(text, at)) {
            result.bytes += QByteArray::fromHex(text.mid(at + 1, 2));
            at += 2;
        } else {
            result.bytes += text[at];
            result.hasStrayPercent |= text[at] == '%';
        }
    }
    return result;
}

QByteArray before(const QByteArray& text, char separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? text : text.first(at);
}

std::optional<QByteArray> after(const QByteArray& text, char separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? std::nullopt : std::optional(text.sliced(at + 1));
}

URLComponents::QueryItem parseItem(const QByteArray& text)
{
    const auto value = after(text, '=');
    return {decode(before(text, '=')).bytes,
            value ? std::optional(decode(*value).bytes) : std::nullopt};
}

} // namespace

std::optional<URLComponents> URLComponents::parse(const QByteArray& text)
{
    const QByteArray url = before(text, '#');
    const auto rest = after(url, ':');
    if (!rest || !rest->startsWith("//"))
        return std::nullopt;

    const QByteArray authority = before(before(rest->sliced(2), '?'), '/');
    const QByteArray hostAndPort = authority.sliced(authority.lastIndexOf('@') + 1);
    URLComponents components{before(url, ':'), decode(before(hostAndPort, ':')).bytes, {}};
    if (const auto query = after(*rest, '?'))
        std::ranges::transform(query->split('&'), std::back_inserter(components.queryItems),
                               parseItem);
    return components;
}

const URLComponents::QueryItem* URLComponents::item(QByteArrayView name) const
{
    const auto found = std::ranges::find(queryItems, name.toByteArray(), &QueryItem::name);
    return found == queryItems.end() ? nullptr : &*found;
}

std::optional<QByteArray> URLComponents::value(QByteArrayView name) const
{
    const QueryItem* found = item(name);
    return found ? found->value : std::nullopt;
}

std::optional<QByteArray> removingPercentEncoding(const QByteArray& value)
{
    const Decoding decoding = decode(value);
    if (decoding.hasStrayPercent || !isValidUtf8(decoding.bytes.toStdString()))
        return std::nullopt;
    return decoding.bytes;
}

QByteArray decodedOrAsGiven(const QByteArray& value)
{
    return removingPercentEncoding(value).value_or(value);
}

QByteArray unquoted(const QByteArray& value)
{
    const bool isQuoted = value.size() > 1 && value.startsWith('"') && value.endsWith('"');
    return isQuoted ? value.sliced(1, value.size() - 2) : value;
}

bool isFullDiskPath(const QByteArray& path)
{
    return path.startsWith('/') || path == "~" || path.startsWith("~/");
}

QByteArray expandingHome(const QByteArray& path)
{
    if (path != "~" && !path.startsWith("~/"))
        return path;
    return QByteArray::fromStdString(places::homeFolder()) + path.sliced(1);
}

QString relativePathReason(const QString& itemName, const QByteArray& path)
{
    return QString("invalid query item %1: %2 is not a full path; give it in full, from / or ~/")
        .arg(itemName, QString::fromUtf8(path));
}

} // namespace orvane
