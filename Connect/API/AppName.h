#pragma once

#include <QString>

#include <optional>

namespace orvane {

/// The products that can register with the service.
enum class AppName { varne, perrowen, orvane, gantrix };

QString rawValue(AppName name);
std::optional<AppName> appNameFromRawValue(const QString& text);

} // namespace orvane
