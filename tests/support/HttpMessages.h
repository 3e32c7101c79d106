#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrlQuery>

#include <chrono>
#include <optional>
#include <utility>

namespace orvane::test {

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

/// One field of a multipart/form-data body.
struct HttpFormField {
    QString name;
    QString fileName; ///< Empty unless the field is an attachment.
    QByteArray contentType;
    QByteArray content;
};

/// A request as HttpServer received it.
struct HttpRequest {
    QByteArray method;
    QString path; ///< Decoded, without the query.
    QUrlQuery query;
    HttpHeaders headers;
    QByteArray body;
    std::chrono::steady_clock::time_point time;

    /// Method and path, as in "POST /api/2.0/clients".
    QString line() const;
    /// The first field of that name in any letter case; empty if there is none.
    QByteArray header(const QByteArray& name) const;
    QJsonObject json() const;
    QList<HttpFormField> formFields() const;
};

/// What HttpServer does with a request.
struct HttpReply {
    enum class Delivery {
        complete,
        silence,     ///< Nothing is written; the connection stays open.
        dropped,     ///< Closed with nothing written. Qt's client tries again by itself after this.
        truncated,   ///< Closed after half of the announced body.
        trickled,    ///< The body a byte at a time, `delay` apart, for as long as the server lives.
        unannounced, ///< The body without a Content-Length, ended by closing the connection.
        endless,     ///< The body again and again, for as long as the client reads; in chunks
                     ///< where the fields say so.
        endlessHead, ///< The status line, then the body again and again, as the head.
        endlessChunkExtension, ///< The head, then a chunk whose extension is the body again and
                               ///< again.
    };

    int status = 200;
    QByteArray body{};
    HttpHeaders headers{};
    std::chrono::milliseconds delay{0};
    Delivery delivery = Delivery::complete;

    static HttpReply ok(const QByteArray& body = {});
    static HttpReply withStatus(int status, const QByteArray& body = {});
    static HttpReply json(const QJsonObject& object, int status = 200);
    static HttpReply silence();
    static HttpReply dropped();
    static HttpReply truncated(const QByteArray& wholeBody);
    /// Announces `size` bytes and sends one every `gap`, from the first on.
    static HttpReply trickled(qsizetype size, std::chrono::milliseconds gap);
    static HttpReply unannounced(const QByteArray& body);
    /// Without end, announcing `announced` bytes or nothing.
    static HttpReply endless(std::optional<qint64> announced);
    /// A head that never ends: `piece` after the status line, again and again.
    static HttpReply endlessHead(const QByteArray& piece);
    /// A head that announces chunks, then the size of the first and an extension that never ends.
    static HttpReply endlessChunkExtension();
    /// `chunks` as they stand after a head that announces chunks, then the connection is closed.
    static HttpReply chunked(const QByteArray& chunks);

    HttpReply withHeader(const QByteArray& name, const QByteArray& value) const;
    HttpReply after(std::chrono::milliseconds wait) const;
};

/// `bytes` as a gzip stream, for answers that come compressed.
QByteArray gzipped(const QByteArray& bytes);

/// Splits "Name: value" lines.
HttpHeaders parseHttpHeaders(const QByteArray& lines);

} // namespace orvane::test
