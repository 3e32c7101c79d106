#pragma once

#include "app/shell/support/requests/GXRequest.h"
#include "platform/Text.h"

#include <QCoreApplication>

namespace orvane {

/// One e-mail for the mail service. A value, for GXURLSessionController's queue.
///
/// It goes as a multipart POST with the fields from, to, subject, reply-to, text and attachment,
/// and the key as a bearer token. The service answers with the message's identifier: as the "id" of
/// a JSON object, or as plain text.
struct GXMailMessageOperation {
    struct Attachment {
        QByteArray data;
        QString name;
        QByteArray mimeType;
    };

    QUrl domain; ///< The service's endpoint.
    QString key;
    QString from;
    QString to;
    QString subject;
    QString replyTo;
    std::vector<std::string> attachmentPaths;
    KeyValuePairs variables; ///< The lines of the text.

    /// Fails when the service is not set up or the message is incomplete.
    Result<GXRequest> request() const;

    /// The message's identifier, or why the mail was not sent. Neither holds the key.
    Result<QString> outcomeOf(const Result<HTTPResponse>& response) const;

    QString messageText() const;

    /// Without the files that are empty, unreadable or of a type that is not allowed.
    QList<Attachment> messageAttachments() const;

    /// Nothing for an extension that may not be attached.
    static std::optional<QByteArray> mimeTypeForFileType(const std::string& extension);

    Q_DECLARE_TR_FUNCTIONS(GXMailMessageOperation)
};

} // namespace orvane
