#pragma once

#include <QStyleOption>

// How DarkStyle paints each standard control. Rectangles are the painter's own, as in any style.
namespace orvane::controls {

/// The width that a menu item needs beside its texts.
inline constexpr int menuItemPadding = 64;

void drawButton(QPainter& painter, const QStyleOption& option);
void drawToolButton(QPainter& painter, const QStyleOption& option);
/// Draws nothing unless the keyboard has put the focus there.
void drawFocusOutline(QPainter& painter, const QStyleOption& option);
void drawField(QPainter& painter, const QStyleOption& option);
void drawCheckBox(QPainter& painter, const QStyleOption& option);
void drawRadioButton(QPainter& painter, const QStyleOption& option);
void drawProgressBar(QPainter& painter, const QStyleOptionProgressBar& bar);
void drawScrollBar(QPainter& painter, const QStyleOption& option, const QRect& thumb);
void drawMenuItem(QPainter& painter, const QStyleOptionMenuItem& item);
void drawMenuBarItemPanel(QPainter& painter, const QStyleOption& option);
void drawTab(QPainter& painter, const QStyleOption& option);
void drawHeader(QPainter& painter, const QStyleOption& option);

void drawArrow(QPainter& painter, const QStyleOption& option, const QRect& rect,
               Qt::ArrowType direction);
/// A square-cornered panel with a hairline around it.
void drawBox(QPainter& painter, const QRect& rect, const QColor& fill);
void drawGroupPanel(QPainter& painter, const QStyleOption& option, const QWidget* widget);
/// A hairline through the middle of `rect`.
void drawRule(QPainter& painter, const QRect& rect, Qt::Orientation orientation);

} // namespace orvane::controls
