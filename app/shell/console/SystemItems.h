#pragma once

#include "platform/Text.h"

// What a system profile tells about this computer: hardware and versions, and never the
// environment, the settings or the user's files. Gathering may block, so not on the main thread.

namespace orvane {

/// One device, or one program, and its properties.
struct SystemItem {
    QString name;
    KeyValuePairs properties;
};

using SystemItems = QList<SystemItem>;

SystemItems softwareFacts();
SystemItems hardwareFacts();
SystemItems pciFacts();
SystemItems scsiFacts();
SystemItems sasFacts();
SystemItems thunderboltFacts();

} // namespace orvane
