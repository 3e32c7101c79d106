#pragma once

#include <QFont>

namespace orvane {

/// For logs and commands, whose columns are padded with blanks.
inline QFont fixedPitchFont()
{
    constexpr int pixelSize = 12;
    QFont font("monospace");
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace orvane
