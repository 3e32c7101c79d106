#pragma once

#include <QString>

namespace orvane {

/// Every whole match of `pattern` in `text`, joined. Empty when the pattern does not compile.
QString matchingString(const QString& pattern, const QString& text);

/// The translation of `text`, or the text itself where there is none.
QString localized(const char* text, const char* comment = nullptr);

QString installedText();
QString requiredText();

} // namespace orvane
