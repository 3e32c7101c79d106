#pragma once

#include <QIcon>

namespace orvane {

/// An image from the library's own resources; a null icon if it has none of that name.
QIcon loadImageFromBundle(const QString& name);

} // namespace orvane
