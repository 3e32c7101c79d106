#pragma once

#include "platform/Log.h"

#include <QByteArrayList>

// What the URL commands and the flows that carry them out have in common.

namespace orvane {

/// Where a URL came from: a file manager, whose user looks at the screen, or anywhere else.
enum class Sender { finder, terminal };

inline QString senderName(Sender sender)
{
    return sender == Sender::finder ? "finder" : "terminal";
}

/// A transfer request. Paths are bytes.
struct URLTransferRequest {
    /// Paths on disk for an archive, paths below the tape's root for a retrieve.
    QByteArrayList sources;
    Sender sender = Sender::terminal;

    /// Of an archive. No name means every available tape; the folder lies below the tape's root.
    QString destinationTape;
    QByteArray destinationFolder;

    /// Of a retrieve.
    QString sourceTape;
    QByteArray destinationPath;
};

inline const MainThreadNotification<URLTransferRequest> kQVLArchiveCallFromURLScheme{
    QStringLiteral("kQVLArchiveCallFromURLScheme")};
inline const MainThreadNotification<URLTransferRequest> QVLRetrieveCallFromURLScheme{
    QStringLiteral("QVLRetrieveCallFromURLScheme")};

/// The console is the only answer that the sender of a URL gets.
inline void logURLSchemeMessage(const QString& text)
{
    sendLogMessage("URL Scheme - " + text);
}

} // namespace orvane
