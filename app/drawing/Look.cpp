#include "app/drawing/Look.h"

#include "app/drawing/Artwork.h"
#include "app/drawing/DarkStyle.h"
#include "app/drawing/QVUIPalette.h"

#include <QApplication>
#include <QToolTip>
#include <QWidget>

namespace orvane {

void applyApplicationLook()
{
    QApplication::setStyle(new DarkStyle);
    QApplication::setPalette(applicationPalette());
    QToolTip::setPalette(applicationPalette());
    QApplication::setFont(systemFont());
    QToolTip::setFont(systemFont(12));
    QApplication::setWindowIcon(artwork(Artwork::AppIcon, {128, 128}));
}

QPalette applicationPalette()
{
    const QColor window = QVUIStyleKit::backgroundColor();
    const QColor base = QVUIStyleKit::toolBarGradientColor();
    const QColor button = rgba(0.294, 0.322, 0.369);
    const QColor text = rgba(0.93, 0.94, 0.955);
    const QColor accent = QVUIStyleKit::diskLabel();

    QPalette palette(button, window);
    for (const auto role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText}) {
        palette.setColor(role, text);
        palette.setColor(QPalette::Disabled, role, blended(window, 0.35, text));
    }
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, highlighted(base, 0.025));
    palette.setColor(QPalette::ToolTipBase, shadowed(base, 0.25));
    palette.setColor(QPalette::PlaceholderText, withAlpha(text, 0.45));
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, button);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, highlighted(accent, 0.3));
    palette.setColor(QPalette::LinkVisited, highlighted(accent, 0.3));
    palette.setColor(QPalette::Light, highlighted(window, 0.16));
    palette.setColor(QPalette::Midlight, highlighted(window, 0.1));
    palette.setColor(QPalette::Mid, shadowed(window, 0.15));
    palette.setColor(QPalette::Dark, shadowed(window, 0.35));
    palette.setColor(QPalette::Shadow, shadowed(window, 0.6));
    return palette;
}

void setTextColor(QWidget* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(label->foregroundRole(), color);
    label->setPalette(palette);
}

} // namespace orvane
