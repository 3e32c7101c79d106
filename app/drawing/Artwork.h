#pragma once

#include <QIcon>

namespace orvane {

/// The pictures in resources/artwork, with the size each has unless another is asked for.
enum class Artwork {
    // 90 points.
    AppIcon,
    Tape,
    ClarivoTape,
    StackedTapes,
    Drive,
    Folder,
    Folders,
    File,
    Files,
    FileAndFolders,
    // 32 points: the panes of the settings window.
    General,
    Connect,
    // 16 points, white.
    Copy,
    Check,
    // 20 points: the state of a check, and the icons of alerts.
    Initial,
    Passed,
    PassedWithWarnings,
    Failed,
    Information,
    Help,
};

/// The picture as an image that is sharp at any scale; show it with an ImageView.
QIcon artwork(Artwork picture);
QIcon artwork(Artwork picture, QSize size);

} // namespace orvane
