#include "app/drawing/QVUIStyleKit.h"

#include "app/drawing/Glyphs.h"
#include "app/drawing/QVIStyleKit.h"
#include "app/drawing/Shapes.h"

namespace orvane::QVUIStyleKit {

using namespace shapes;

namespace {

constexpr qreal panelInset = 15;
constexpr qreal badgeSide = 30;
constexpr qreal outlineWidth = 2;

Stroke dashedOutline()
{
    return {.color = white25(), .width = outlineWidth, .rounded = true, .dashes = {14, 12}};
}

Stroke solidOutline(const QColor& color)
{
    return {.color = color, .width = outlineWidth, .rounded = true};
}

QRectF panelIn(const QRectF& frame)
{
    return frame.adjusted(panelInset, panelInset, -panelInset, -panelInset);
}

void drawPanel(Canvas& canvas, const QRectF& panel, const Stroke& outline)
{
    const QPainterPath path = roundedRectangle(panel, 12);
    canvas.fill(path, white2());
    canvas.stroke(path, outline);
}

QRectF centredBadge(const QRectF& frame)
{
    const auto [x, y, w, h] = Frame(frame);
    return {x + std::floor((w - badgeSide) * 0.50313) + 0.5,
            y + std::floor((h - badgeSide) * 0.50313) + 0.5, badgeSide, badgeSide};
}

QRectF stretchedBadge(const QRectF& panel)
{
    const auto [x, y, w, h] = Frame(panel);
    const auto corner = [x = x, y = y, w = w, h = h](qreal fraction) {
        return QPointF(x + std::floor(w * fraction) + 0.5, y + std::floor(h * fraction) + 0.5);
    };
    return {corner(0.40937), corner(0.59688)};
}

void drawBadge(Canvas& canvas, const QRectF& badge, const QPainterPath& glyph,
               const QColor& outlineColor = borderColor(), const QColor& glyphColor = white60())
{
    canvas.stroke(roundedRectangle(badge, 8), solidOutline(outlineColor));
    canvas.fill(glyph, glyphColor);
}

void drawSlotIcon(Canvas& canvas, const QRectF& frame, QPainterPath (*glyph)(QPointF),
                  const QColor& color)
{
    const auto [x, y, w, h] = Frame(frame);
    const QPointF corner(x + std::floor(w * 0.5 - 15) + 0.5, y + std::floor(h * 0.5 - 15) + 0.5);
    drawBadge(canvas, {corner, QSizeF(badgeSide, badgeSide)}, glyph(corner), color, color);
}

} // namespace

void drawWindowBackgroundViewWithFrame(Canvas& canvas, const QRectF& frame)
{
    canvas.fill(rectangle(frame), backgroundColor());
}

void drawTransferButtonWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    canvas.fill(rectangle(frame), color);
}

void drawAccessCodeFrameWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    QVIStyleKit::drawAccessCodeFrameWithFrame(canvas, frame, color);
}

void drawEmptyDropZoneViewWithFrame(Canvas& canvas, const QRectF& frame, const QColor&)
{
    const QRectF panel = panelIn(frame);
    drawPanel(canvas, snappedSize(panel), dashedOutline());
    drawBadge(canvas, stretchedBadge(panel),
              glyphs::plus(portion(panel, 0.46211, 0.54609, 0.46211, 0.54609)));
}

void drawEmptyDropZoneViewAltWithFrame(Canvas& canvas, const QRectF& frame, const QColor&)
{
    drawPanel(canvas, snappedSize(panelIn(frame)), solidOutline(white25()));
}

void drawEmptyDropZoneViewAlt2WithFrame(Canvas& canvas, const QRectF& frame, const QColor&)
{
    const QRectF badge = centredBadge(frame);
    drawPanel(canvas, snappedSize(panelIn(frame)), dashedOutline());
    drawBadge(canvas, badge, glyphs::ejectMark(badge.topLeft()));
}

void drawActiveDropZoneViewWithFrame(Canvas& canvas, const QRectF& frame)
{
    const QRectF badge = centredBadge(frame);
    drawActiveDropZoneViewAltWithFrame(canvas, frame);
    drawBadge(canvas, badge, glyphs::dropArrow(badge.topLeft()));
}

void drawActiveDropZoneViewAltWithFrame(Canvas& canvas, const QRectF& frame)
{
    drawPanel(canvas, panelIn(frame), solidOutline(blue700()));
}

void drawActiveDropZoneViewAlt2WithFrame(Canvas& canvas, const QRectF& frame, const QColor&)
{
    const QRectF badge = centredBadge(frame);
    drawActiveDropZoneViewAltWithFrame(canvas, frame);
    drawBadge(canvas, badge, glyphs::ejectMark(badge.topLeft()));
}

void drawItemHoverWithFrame(Canvas& canvas, const QRectF& frame, const QColor&)
{
    constexpr qreal inset = (badgeSide - 13.44) / 2;
    const QRectF badge = centredBadge(frame);
    drawPanel(canvas, panelIn(frame), solidOutline(white25()));
    drawBadge(canvas, badge, glyphs::plus(badge.adjusted(inset, inset, -inset, -inset)));
}

void drawEjectIconWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    drawSlotIcon(canvas, frame, glyphs::ejectMark, color);
}

void drawDownArrowIconWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    drawSlotIcon(canvas, frame, glyphs::slotArrow, color);
}

void drawProgressBarWithFrame(Canvas& canvas, const QRectF& frame, const Gradient& gradient,
                              qreal radius)
{
    canvas.drawBarShadow(frame, radius, {blackWithAlpha(0.15), {0, -1}, 4});
    canvas.fill(roundedRectangle(frame, radius), gradient);
}

void drawSubProgressBarWithFrame(Canvas& canvas, const QRectF& frame, const Gradient& gradient,
                                 qreal radius)
{
    canvas.fill(roundedRectangle(frame, radius), gradient);
}

void drawProgressBarTrackWithFrame(Canvas& canvas, const QRectF& frame, qreal radius)
{
    canvas.fill(roundedRectangle(frame, radius), rgba(0.113, 0.119, 0.130));
}

void drawProgressBarExampleCOPYWithFrame(Canvas& canvas, const QRectF& frame, qreal radius)
{
    drawSubProgressBarWithFrame(canvas, frame, transferGradient(), radius);
}

void drawProgressBarExampleVERIFYWithFrame(Canvas& canvas, const QRectF& frame, qreal radius)
{
    drawSubProgressBarWithFrame(canvas, frame, verifyGradient(), radius);
}

void drawProgressBarExamplePREREADWithFrame(Canvas& canvas, const QRectF& frame, qreal radius)
{
    drawSubProgressBarWithFrame(canvas, frame, preReadGradient(), radius);
}

void drawProgressBarExampleSUCCESSWithFrame(Canvas& canvas, const QRectF& frame, qreal radius)
{
    drawSubProgressBarWithFrame(canvas, frame, successGradient(), radius);
}

void drawProgressBarExampleWARNINGSWithFrame(Canvas& canvas, const QRectF& frame, qreal radius)
{
    drawSubProgressBarWithFrame(canvas, frame, warningGradient(), radius);
}

void drawProgressBarExampleFAILWithFrame(Canvas& canvas, const QRectF& frame, qreal radius)
{
    drawSubProgressBarWithFrame(canvas, frame, failGradient(), radius);
}

void drawProgressBarExampleCANCELWithFrame(Canvas& canvas, const QRectF& frame, qreal radius)
{
    drawSubProgressBarWithFrame(canvas, frame, cancelGradient(), radius);
}

void drawToggleButtonFrameOff(Canvas& canvas)
{
    QVIStyleKit::drawToggleButtonFrameOff(canvas);
}

void drawToggleButtonFrameOn(Canvas& canvas)
{
    QVIStyleKit::drawToggleButtonFrameOn(canvas);
}

void drawToggleButtonKnobWithFrame(Canvas& canvas, const QRectF& frame)
{
    QVIStyleKit::drawToggleButtonKnobWithFrame(canvas, frame);
}

void drawAlphaRibbonWithFrame(Canvas& canvas, const QRectF& frame)
{
    QVIStyleKit::drawAlphaRibbonWithFrame(canvas, frame);
}

void drawBetaRibbonWithFrame(Canvas& canvas, const QRectF& frame)
{
    QVIStyleKit::drawBetaRibbonWithFrame(canvas, frame);
}

} // namespace orvane::QVUIStyleKit
