#pragma once

#include <QByteArray>

#include <optional>
#include <vector>

namespace orvane {

/// What counts in a command URL; a plain value.
///
/// QUrl will not do for what people type: it stops decoding at one stray "%", refuses "|" when
/// strict, and cannot carry a file name that is not UTF-8.
struct URLComponents {
    /// Decoded once. A "+", and a "%" that starts no escape, stand for themselves.
    struct QueryItem {
        QByteArray name;
        std::optional<QByteArray> value; ///< None without a "=".
    };

    QByteArray scheme;
    QByteArray host;
    std::vector<QueryItem> queryItems;

    /// Nothing unless the text begins with "scheme://".
    static std::optional<URLComponents> parse(const QByteArray& text);

    /// The first item of exactly this name, or null.
    const QueryItem* item(QByteArrayView name) const;
    std::optional<QByteArray> value(QByteArrayView name) const;
};

/// The second decoding of a value. It fails when a "%" starts no escape, or the result is no UTF-8.
std::optional<QByteArray> removingPercentEncoding(const QByteArray& value);

/// Likewise, but the value stays as it is when that fails.
QByteArray decodedOrAsGiven(const QByteArray& value);

/// Without a pair of double quotes around all of it.
QByteArray unquoted(const QByteArray& value);

/// Whether a path on disk that a URL gives is whole: from "/", or from "~" for the home folder. A
/// URL's sender cannot know our working folder, so any other path is refused.
bool isFullDiskPath(const QByteArray& path);

/// With a leading "~" in place of the home folder.
QByteArray expandingHome(const QByteArray& path);

/// Why a path is refused, for the line that the URL's sender reads.
QString relativePathReason(const QString& itemName, const QByteArray& path);

} // namespace orvane
