#pragma once

#include "platform/Log.h"

// What the URL commands and the flows that carry them out have in common.

namespace orvane {

/// Where a URL came from: a file manager, whose user looks at the screen, or anywhere else.
enum class Sender { finder, terminal };

inline QString senderName(Sender sender)
{
    return sender == Sender::finder ? "finder" : "terminal";
}

// The two transfer requests, posted on the main thread. Paths are bytes, in a QByteArray.

inline const QString kQVLArchiveCallFromURLScheme = QStringLiteral("kQVLArchiveCallFromURLScheme");
inline const QString QVLRetrieveCallFromURLScheme = QStringLiteral("QVLRetrieveCallFromURLScheme");

/// A QByteArrayList: paths on disk for an archive, paths below the tape's root for a retrieve.
inline const QString kURLSourcesKey = QStringLiteral("sources");
/// A senderName().
inline const QString kURLSenderKey = QStringLiteral("sender");

/// Of an archive. No name means every available tape; the folder lies below the tape's root.
inline const QString kURLDestinationTapeKey = QStringLiteral("destinationTape");
inline const QString kURLDestinationFolderKey = QStringLiteral("destinationFolder");

/// Of a retrieve.
inline const QString kURLSourceTapeKey = QStringLiteral("sourceTape");
inline const QString kURLDestinationPathKey = QStringLiteral("destinationPath");

/// The console is the only answer that the sender of a URL gets.
inline void logURLSchemeMessage(const QString& text)
{
    sendLogMessage("URL Scheme - " + text);
}

} // namespace orvane
