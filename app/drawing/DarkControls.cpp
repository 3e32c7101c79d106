#include "app/drawing/DarkControls.h"

#include "app/drawing/Canvas.h"
#include "app/drawing/Glyphs.h"
#include "app/drawing/QVLPalette.h"
#include "app/drawing/Shapes.h"

#include <QGroupBox>
#include <QTimer>
#include <QWidget>

#include <numbers>

namespace orvane::controls {

using namespace shapes;

namespace {

constexpr qreal cornerRadius = 5;
constexpr qreal focusRadius = 2;
constexpr int indicatorSide = 14;

QColor hairline()
{
    return whiteWithAlpha(0.1);
}

QColor accent(const QStyleOption& option)
{
    return option.palette.highlight().color();
}

bool has(const QStyleOption& option, QStyle::State flags)
{
    return (option.state & flags) == flags;
}

bool hasKeyboardFocus(const QStyleOption& option)
{
    return has(option, QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange);
}

/// `color` as the mouse leaves it: lighter under the pointer, darker when pressed.
QColor touched(const QColor& color, const QStyleOption& option)
{
    if (!has(option, QStyle::State_Enabled))
        return withAlpha(color, 0.45);
    if (has(option, QStyle::State_Sunken))
        return shadowed(color, 0.18);
    return has(option, QStyle::State_MouseOver) ? highlighted(color, 0.07) : color;
}

void drawPanel(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill,
               const QColor& outline = Qt::transparent)
{
    Canvas canvas(painter, rect);
    canvas.fill(roundedRectangle(canvas.bounds(), radius), fill);
    canvas.stroke(roundedRectangle(canvas.bounds().adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5),
                  {outline});
}

QRect indicatorIn(const QRect& rect)
{
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, {indicatorSide, indicatorSide},
                               rect);
}

void drawIndicator(QPainter& painter, const QStyleOption& option, qreal radius,
                   const QPainterPath& mark)
{
    const bool marked = !mark.isEmpty();
    const bool enabled = has(option, QStyle::State_Enabled);
    const bool standsOut = hasKeyboardFocus(option) || has(option, QStyle::State_Selected);
    const QRect box = indicatorIn(option.rect);
    const QColor fill = touched(marked ? accent(option) : option.palette.base().color(), option);
    drawPanel(painter, box, radius, fill,
              whiteWithAlpha(standsOut            ? 0.75
                             : marked || !enabled ? 0.1
                                                  : 0.28));
    Canvas(painter, box).fill(mark, whiteWithAlpha(enabled ? 1 : 0.35));
}

} // namespace

void drawButton(QPainter& painter, const QStyleOption& option)
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
    const bool prominent =
        button
        && (button->features & QStyleOptionButton::DefaultButton || has(option, QStyle::State_On));
    const QColor fill =
        touched(prominent ? accent(option) : option.palette.button().color(), option);
    const QColor outline =
        hasKeyboardFocus(option) ? highlighted(accent(option), 0.55) : whiteWithAlpha(0.05);
    drawPanel(painter, option.rect, cornerRadius, fill, outline);
}

void drawToolButton(QPainter& painter, const QStyleOption& option)
{
    if (!has(option, QStyle::State_AutoRaise))
        return drawButton(painter, option);
    const bool down = option.state & (QStyle::State_Sunken | QStyle::State_On);
    drawPanel(painter, option.rect, cornerRadius, whiteWithAlpha(down ? 0.12 : 0.06));
}

void drawFocusOutline(QPainter& painter, const QStyleOption& option)
{
    if (hasKeyboardFocus(option))
        drawPanel(painter, option.rect, focusRadius, Qt::transparent, accent(option));
}

void drawField(QPainter& painter, const QStyleOption& option)
{
    const bool enabled = has(option, QStyle::State_Enabled);
    const QColor outline = has(option, QStyle::State_HasFocus)
                               ? accent(option)
                               : whiteWithAlpha(enabled ? 0.14 : 0.06);
    drawPanel(painter, option.rect, cornerRadius,
              withAlpha(option.palette.base().color(), enabled ? 1 : 0.45), outline);
}

void drawCheckBox(QPainter& painter, const QStyleOption& option)
{
    static const QPainterPath tick = glyphs::tick({0, 0, indicatorSide, indicatorSide});
    static const QPainterPath dash = glyphs::dash({0, 0, indicatorSide, indicatorSide});
    drawIndicator(painter, option, 3.5,
                  has(option, QStyle::State_NoChange) ? dash
                  : has(option, QStyle::State_On)     ? tick
                                                      : QPainterPath());
}

void drawRadioButton(QPainter& painter, const QStyleOption& option)
{
    constexpr qreal middle = indicatorSide / 2.0;
    drawIndicator(painter, option, middle,
                  has(option, QStyle::State_On) ? circle({middle, middle}, 3) : QPainterPath());
}

/// The part of the track that a bar without a range covers now. It asks for the next frame, so the
/// band glides for as long as the bar is on screen.
static std::pair<qreal, qreal> glidingBand(const QStyleOption& bar)
{
    using namespace std::chrono;
    constexpr qreal length = 0.3;
    constexpr milliseconds lap(1800);
    if (auto* widget = qobject_cast<QWidget*>(bar.styleObject))
        QTimer::singleShot(milliseconds(33), widget, qOverload<>(&QWidget::update));

    const qreal phase = duration<qreal>(steady_clock::now().time_since_epoch() % lap) / lap;
    const qreal start = (1 - length) * (1 - std::cos(2 * std::numbers::pi * phase)) / 2;
    return {start, start + length};
}

void drawProgressBar(QPainter& painter, const QStyleOptionProgressBar& bar)
{
    // A bar without a text is slim.
    const int height = bar.textVisible ? bar.rect.height() : std::min(bar.rect.height(), 6);
    const QRect track =
        QStyle::alignedRect(bar.direction, Qt::AlignCenter, {bar.rect.width(), height}, bar.rect);
    const qreal radius = std::min(cornerRadius, height / 2.0);
    const qreal range = qreal(bar.maximum) - bar.minimum;
    const auto [start, end] =
        range > 0
            ? std::pair(0.0, std::clamp((qreal(bar.progress) - bar.minimum) / range, 0.0, 1.0))
            : glidingBand(bar);

    Canvas canvas(painter, track);
    canvas.fill(roundedRectangle(canvas.bounds(), radius), QVLStyleKit::trackColor());
    canvas.fill(roundedRectangle(portion(canvas.bounds(), start, end, 0, 1), radius), accent(bar));
}

void drawScrollBar(QPainter& painter, const QStyleOption& option, const QRect& thumb)
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(&option);
    if (!bar || bar->minimum == bar->maximum)
        return;
    const bool active = option.state & (QStyle::State_MouseOver | QStyle::State_Sunken);
    Canvas canvas(painter, thumb.adjusted(3, 3, -3, -3));
    canvas.fill(capsule(canvas.bounds()), whiteWithAlpha(active ? 0.42 : 0.22));
}

void drawMenuItem(QPainter& painter, const QStyleOptionMenuItem& item)
{
    constexpr int gutter = 26;
    const bool enabled = has(item, QStyle::State_Enabled);
    const bool selected = enabled && has(item, QStyle::State_Selected);
    const QColor color = item.palette.color(enabled ? QPalette::Active : QPalette::Disabled,
                                            selected ? QPalette::HighlightedText : QPalette::Text);
    const QRect mark = indicatorIn({item.rect.topLeft(), QSize(gutter, item.rect.height())});
    const QRect texts = item.rect.adjusted(gutter, 0, -10, 0);

    if (selected)
        drawPanel(painter, item.rect, 4, accent(item));
    if (item.checked)
        Canvas(painter, mark).fill(glyphs::tick({QPointF(), mark.size()}), color);
    else
        item.icon.paint(&painter, mark, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
    if (item.menuItemType == QStyleOptionMenuItem::SubMenu)
        drawArrow(painter, item, {texts.right() - 6, texts.y(), 8, texts.height()}, Qt::RightArrow);

    constexpr int flags = Qt::AlignVCenter | int(Qt::TextHideMnemonic) | Qt::TextSingleLine;
    painter.save();
    painter.setFont(item.font);
    painter.setPen(color);
    painter.drawText(texts, flags | Qt::AlignLeft, item.text.section('\t', 0, 0));
    painter.setPen(withAlpha(color, selected ? 0.8 : 0.5));
    painter.drawText(texts, flags | Qt::AlignRight, item.text.section('\t', 1));
    painter.restore();
}

void drawMenuBarItemPanel(QPainter& painter, const QStyleOption& option)
{
    painter.fillRect(option.rect, option.palette.window());
    if (has(option, QStyle::State_Selected | QStyle::State_Enabled))
        drawPanel(painter, option.rect.adjusted(0, 2, 0, -2), 4, whiteWithAlpha(0.1));
}

void drawTab(QPainter& painter, const QStyleOption& option)
{
    if (!has(option, QStyle::State_Selected))
        return;
    const QColor outline = hasKeyboardFocus(option) ? accent(option) : Qt::transparent;
    drawPanel(painter, option.rect.adjusted(0, 0, 0, -3), cornerRadius, whiteWithAlpha(0.1),
              outline);
}

void drawHeader(QPainter& painter, const QStyleOption& option)
{
    const QRect& rect = option.rect;
    painter.fillRect(rect, option.palette.window());
    painter.fillRect(rect.x(), rect.bottom(), rect.width(), 1, hairline());
    painter.fillRect(rect.right(), rect.y() + 5, 1, rect.height() - 10, hairline());
}

void drawArrow(QPainter& painter, const QStyleOption& option, const QRect& rect,
               Qt::ArrowType direction)
{
    const qreal angle = direction == Qt::DownArrow    ? 0
                        : direction == Qt::RightArrow ? 90
                        : direction == Qt::UpArrow    ? 180
                                                      : -90;
    Canvas canvas(painter, rect);
    const QPainterPath arrow =
        placed(polyline({{-3.5, 1.75}, {0, -1.75}, {3.5, 1.75}}), canvas.bounds().center(), angle);
    canvas.stroke(arrow, {.color = whiteWithAlpha(has(option, QStyle::State_Enabled) ? 0.7 : 0.25),
                          .width = 1.5,
                          .rounded = true});
}

void drawBox(QPainter& painter, const QRect& rect, const QColor& fill)
{
    Canvas canvas(painter, rect);
    canvas.fill(rectangle(canvas.bounds()), fill);
    canvas.stroke(rectangle(canvas.bounds().adjusted(0.5, 0.5, -0.5, -0.5)), {hairline()});
}

void drawGroupPanel(QPainter& painter, const QStyleOption& option, const QWidget* widget)
{
    const auto* group = qobject_cast<const QGroupBox*>(widget);
    const int titleHeight =
        group && !group->title().isEmpty() ? option.fontMetrics.height() + 5 : 0;
    drawPanel(painter, option.rect.adjusted(0, titleHeight, 0, 0), 7, whiteWithAlpha(0.03),
              whiteWithAlpha(0.06));
}

void drawRule(QPainter& painter, const QRect& rect, Qt::Orientation orientation)
{
    const QSize size =
        orientation == Qt::Horizontal ? QSize(rect.width(), 1) : QSize(1, rect.height());
    painter.fillRect(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, rect), hairline());
}

} // namespace orvane::controls
