#pragma once

#include <QUuid>

#include <string>

namespace orvane {

/// This computer's lasting identity at the service. It is derived from the machine id, which is
/// confidential and cannot be recovered from it; without one it is random and kept in the settings.
QUuid deviceUUID(const std::string& machineIDPath = "/etc/machine-id");

} // namespace orvane
