#pragma once

#include <QVariantMap>

namespace orvane::sim {

struct Machine;

/// Carries out one command of the control interface, or throws the reason why not.
QVariantMap runControl(Machine& machine, int connection, const QString& command,
                       const QVariantMap& arguments);

/// The commands for people, one to a line, each with its arguments.
QString describeControls();

} // namespace orvane::sim
