#pragma once

#include <QUrl>

#include <optional>

namespace orvane {

enum class DocumentationTopic { deepRecovery = 0, archiving = 1, connect = 2, installation = 3 };

std::optional<DocumentationTopic> documentationTopicFromRawValue(int value);

/// Where the online documentation starts; nothing unless the documentation service has an address.
std::optional<QUrl> orvaneBaseURL();

/// The topic's online page, or else the page that comes with the program.
QUrl orvaneURLForTopic(DocumentationTopic topic);

void openOrvaneURLForTopic(DocumentationTopic topic);

} // namespace orvane
