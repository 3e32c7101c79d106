#pragma once

#include "Connect/API/AppName.h"

#include <QUrl>

// Where the connect service is. Read from the settings at each call; empty when none is configured.

namespace orvane {

/// Alpha and beta builds prefer the address under "QVIDefaultsConnectServerLink".
QUrl connectBaseAddress();
/// What the paths of all requests are appended to.
QUrl connectServiceRoot();
QUrl connectDocumentationAddress(AppName appName);

} // namespace orvane
