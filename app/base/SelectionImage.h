#pragma once

#include <QIcon>

namespace orvane {

struct SelectionIcon;

/// The picture, of 90 points, for what a folder has selected.
QIcon imageOfSelection(const SelectionIcon& icon);

} // namespace orvane
