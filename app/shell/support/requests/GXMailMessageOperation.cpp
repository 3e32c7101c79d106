#include "app/shell/support/requests/GXMailMessageOperation.h"

#include "platform/Files.h"
#include "platform/Paths.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace orvane {

namespace {

using Attachment = GXMailMessageOperation::Attachment;

constexpr int kKeyWidth = 25;
constexpr int kLongestQuote = 200;
constexpr std::string_view textFileTypeExtensions[] = {"txt", "log", "url", "spx"};
constexpr std::string_view tarFileTypeExtensions[] = {"gz", "zip"};

std::optional<Attachment> attachmentForFileAtPath(const std::string& path)
{
    const auto mimeType = GXMailMessageOperation::mimeTypeForFileType(pathExtension(path));
    if (!mimeType)
        return std::nullopt;
    const auto data = readFile(path);
    if (!data || data->empty())
        return std::nullopt;
    return Attachment{QByteArray::fromStdString(*data), toQString(lastPathComponent(path)),
                      *mimeType};
}

QHttpPart textField(const QByteArray& name, const QString& value)
{
    QHttpPart field;
    field.setRawHeader("Content-Disposition", "form-data; name=\"" + name + '"');
    field.setBody(value.toUtf8());
    return field;
}

/// For what becomes a header of the mail, where a line break would start another.
QHttpPart lineField(const QByteArray& name, QString value)
{
    return textField(name, value.replace('\r', ' ').replace('\n', ' '));
}

QHttpPart fileField(const Attachment& attachment)
{
    QHttpPart field;
    field.setRawHeader("Content-Disposition", "form-data; name=\"attachment\"; filename=\""
                                                  + QUrl::toPercentEncoding(attachment.name, " ")
                                                  + '"');
    field.setRawHeader("Content-Type", attachment.mimeType);
    field.setBody(attachment.data);
    return field;
}

} // namespace

Result<GXRequest> GXMailMessageOperation::request() const
{
    if (domain.isEmpty() || key.isEmpty())
        return requestFailure(RequestFault::notSetUp, tr("No mail service is set up."));
    if (from.isEmpty() || to.isEmpty() || subject.isEmpty() || variables.isEmpty())
        return requestFailure(RequestFault::incomplete, tr("The message is incomplete."));

    GXRequest request{"POST", domain, {{"Authorization", "Bearer " + key.toUtf8()}}};
    request.form = {lineField("from", from), lineField("to", to), lineField("subject", subject),
                    lineField("reply-to", replyTo), textField("text", messageText())};
    for (const Attachment& attachment : messageAttachments())
        request.form << fileField(attachment);
    return request;
}

Result<QString> GXMailMessageOperation::outcomeOf(const Result<HTTPResponse>& response) const
{
    if (!response)
        return failure(response.error());

    // The answer is logged, and a service may well quote the key that it was given.
    QString text = QJsonDocument::fromJson(response->body)["id"].toString(response->body);
    text = text.replace(key, "(key)").simplified().left(kLongestQuote);
    if (isSuccessStatus(response->statusCode))
        return text;
    return requestFailure(
        RequestFault::refused,
        tr("The mail service answered %1: %2").arg(QString::number(response->statusCode), text));
}

QString GXMailMessageOperation::messageText() const
{
    QString text;
    appendLinesFromKeyValuePairsFromArray(text, variables, kKeyWidth);
    return text;
}

QList<Attachment> GXMailMessageOperation::messageAttachments() const
{
    QList<Attachment> attachments;
    for (const std::string& path : attachmentPaths) {
        if (const auto attachment = attachmentForFileAtPath(path))
            attachments << *attachment;
    }
    return attachments;
}

std::optional<QByteArray> GXMailMessageOperation::mimeTypeForFileType(const std::string& extension)
{
    if (std::ranges::count(textFileTypeExtensions, extension))
        return "text/plain";
    if (std::ranges::count(tarFileTypeExtensions, extension))
        return "multipart/form-data";
    return std::nullopt;
}

} // namespace orvane
