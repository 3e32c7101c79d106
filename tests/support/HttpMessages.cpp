#include "tests/support/HttpMessages.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QtEndian>

namespace orvane::test {
namespace {

QByteArray valueOf(const HttpHeaders& headers, const QByteArray& name)
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString parameterOf(const QByteArray& headerValue, const QString& name)
{
    const QRegularExpression pattern(R"re(;\s*)re" + name + R"re(=(?|"([^"]*)"|([^;]*)))re");
    return pattern.match(QString::fromUtf8(headerValue)).captured(1);
}

HttpFormField parseFormField(const QByteArray& text)
{
    const qsizetype headEnd = text.indexOf("\r\n\r\n");
    const HttpHeaders headers = parseHttpHeaders(text.left(headEnd));
    const QByteArray disposition = valueOf(headers, "Content-Disposition");
    return {parameterOf(disposition, "name"), parameterOf(disposition, "filename"),
            valueOf(headers, "Content-Type"), text.mid(headEnd + 4)};
}

} // namespace

HttpHeaders parseHttpHeaders(const QByteArray& lines)
{
    HttpHeaders headers;
    for (const QByteArray& line : lines.split('\n')) {
        if (const qsizetype colon = line.indexOf(':'); colon > 0)
            headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    return headers;
}

QString HttpRequest::line() const
{
    return QString::fromLatin1(method) + ' ' + path;
}

QByteArray HttpRequest::header(const QByteArray& name) const
{
    return valueOf(headers, name);
}

QJsonObject HttpRequest::json() const
{
    return QJsonDocument::fromJson(body).object();
}

QList<HttpFormField> HttpRequest::formFields() const
{
    const QByteArray boundary = "\r\n--" + parameterOf(header("Content-Type"), "boundary").toUtf8();
    const QByteArray text = "\r\n" + body;
    QList<HttpFormField> fields;
    for (qsizetype at = text.indexOf(boundary); at >= 0;) {
        const qsizetype start = at + boundary.size();
        at = text.indexOf(boundary, start);
        if (at >= 0)
            fields.append(parseFormField(text.mid(start, at - start)));
    }
    return fields;
}

QByteArray gzipped(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    const auto littleEndian = [](quint32 value) {
        QByteArray word(4, '\0');
        qToLittleEndian(value, word.data());
        return word;
    };
    // qCompress() adds a length of its own and the zlib stream's head and check around the data.
    const QByteArray zlib = qCompress(bytes, 9);
    return QByteArray("\x1f\x8b\x08\0\0\0\0\0\x02\xff", 10) + zlib.sliced(6, zlib.size() - 10)
           + littleEndian(~crc) + littleEndian(static_cast<quint32>(bytes.size()));
}

HttpReply HttpReply::ok(const QByteArray& body)
{
    return {.body = body};
}

HttpReply HttpReply::withStatus(int status, const QByteArray& body)
{
    return {.status = status, .body = body};
}

HttpReply HttpReply::json(const QJsonObject& object, int status)
{
    return withStatus(status, QJsonDocument(object).toJson(QJsonDocument::Compact))
        .withHeader("Content-Type", "application/json");
}

HttpReply HttpReply::silence()
{
    return {.delivery = Delivery::silence};
}

HttpReply HttpReply::dropped()
{
    return {.delivery = Delivery::dropped};
}

HttpReply HttpReply::truncated(const QByteArray& wholeBody)
{
    return {.body = wholeBody, .delivery = Delivery::truncated};
}

HttpReply HttpReply::trickled(qsizetype size, std::chrono::milliseconds gap)
{
    return {.body = QByteArray(size, 't'), .delay = gap, .delivery = Delivery::trickled};
}

HttpReply HttpReply::unannounced(const QByteArray& body)
{
    return {.body = body, .delivery = Delivery::unannounced};
}

HttpReply HttpReply::endless(std::optional<qint64> announced)
{
    const HttpReply reply{.body = QByteArray(64 * 1024, 'e'), .delivery = Delivery::endless};
    return announced ? reply.withHeader("Content-Length", QByteArray::number(*announced)) : reply;
}

HttpReply HttpReply::endlessHead(const QByteArray& piece)
{
    QByteArray block;
    while (block.size() < 64 * 1024)
        block += piece;
    return {.body = block, .delivery = Delivery::endlessHead};
}

HttpReply HttpReply::endlessChunkExtension()
{
    return HttpReply{.body = QByteArray(64 * 1024, 'e'),
                     .delivery = Delivery::endlessChunkExtension}
        .withHeader("Transfer-Encoding", "chunked");
}

HttpReply HttpReply::chunked(const QByteArray& chunks)
{
    return unannounced(chunks).withHeader("Transfer-Encoding", "chunked");
}

HttpReply HttpReply::withHeader(const QByteArray& name, const QByteArray& value) const
{
    HttpReply reply = *this;
    reply.headers.append({name, value});
    return reply;
}

HttpReply HttpReply::after(std::chrono::milliseconds wait) const
{
    HttpReply reply = *this;
    reply.delay = wait;
    return reply;
}

} // namespace orvane::test
