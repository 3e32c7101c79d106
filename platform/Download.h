#pragma once

#include "platform/Clock.h"
#include "platform/Error.h"

#include <QUrl>

#include <string>

namespace orvane {

/// Fetches `address` into a temporary file as the bytes come, and gives up after `limit`, after a
/// minute without a byte, or beyond `largest` bytes. Only a complete 2xx reply from an address that
/// isPermittedAddress() allows is a success.
///
/// Any thread may call it. The completion runs on a background thread; the file is removed when it
/// returns.
void downloadToTemporaryFile(const QUrl& address, Clock::Duration limit, qint64 largest,
                             const Completion<std::string>& completion);

} // namespace orvane
