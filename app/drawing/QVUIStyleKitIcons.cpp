#include "app/drawing/QVUIStyleKit.h"

#include "app/drawing/Glyphs.h"
#include "app/drawing/QVIStyleKit.h"
#include "app/drawing/Shapes.h"

#include <QCoreApplication>

namespace orvane::QVUIStyleKit {

using namespace shapes;
using glyphs::Direction;

namespace {

void drawStepLabel(Canvas& canvas, const QString& text, const QRectF& box, const QColor& color)
{
    canvas.drawText(text, box.translated(0, 0.5), systemFont(), color, Qt::AlignRight);
}

/// `bars` are given for a 32-point frame at the origin.
void drawTransferList(Canvas& canvas, const QRectF& frame, const QColor& color,
                      const QList<QRectF>& bars)
{
    const QRectF square(frame.x(), frame.y() + frame.height() - 32, 32, 32);
    const QPointF origin(frame.x(), frame.y() + snap(frame.height() - 16) - 16);
    canvas.fill(roundedRectangle(square, 4), color);
    canvas.drawGroup(square, 0.6, [&](Canvas& group) {
        for (const QRectF& bar : bars)
            group.fill(capsule(bar.translated(origin)), white100());
    });
}

void drawDisc(Canvas& canvas, const QRectF& frame, const QColor& color, const QPainterPath& glyph)
{
    canvas.fill(oval(snappedSize(frame)), color);
    canvas.fill(glyph, white());
}

} // namespace

void drawIconLeftWithLabelWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    canvas.fill(
        glyphs::chevron({frame.x() + 9.5, frame.y() + frame.height() - 12}, Direction::Left),
        color);
    drawStepLabel(canvas, QCoreApplication::translate("QVUIStyleKit", "Back"),
                  snappedPortion(frame, 0.34545, 0.90909, 0.36, 0.72), color);
}

void drawIconRightWithLabelWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    const auto [x, y, w, h] = Frame(frame);
    const QPointF centre(x + snap((w - 9) * 0.91304) + 4.5, y + snap((h - 16) * 0.55556) + 8);
    drawStepLabel(canvas, QCoreApplication::translate("QVUIStyleKit", "Next"),
                  snappedPortion(frame, 0.09091, 0.61818, 0.36, 0.72), color);
    canvas.fill(glyphs::chevron(centre, Direction::Right), color);
}

void drawIconRestartWithEmptyLabelWithFrame(Canvas& canvas, const QRectF& frame,
                                            const QColor& color)
{
    canvas.fill(glyphs::restartArrow({frame.x() + 28, frame.y() + frame.height() - 25, 25, 25}),
                color);
}

void drawMenuIconWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    canvas.fill(glyphs::menuBars(frame), color);
}

void drawIconRightWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    canvas.fill(
        glyphs::chevron({frame.x() + 13.5, frame.y() + frame.height() - 12}, Direction::Right),
        color);
}

void drawIconLeftWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    canvas.fill(glyphs::pinnedChevron(frame, Direction::Left), color);
}

void drawIconUpWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    canvas.fill(glyphs::pinnedChevron(frame, Direction::Up), color);
}

void drawIconDownWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    canvas.fill(glyphs::pinnedChevron(frame, Direction::Down), color);
}

void drawIconRestartWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    canvas.fill(glyphs::restartArrow(frame), color);
}

void drawPlusIconWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    static const QPainterPath plus =
        united({rectangle({-7.5, -0.75, 15, 1.5}), rectangle({-0.75, -7.5, 1.5, 15})});
    canvas.fill(plus.translated(frame.x() + 12.5, frame.y() + frame.height() - 12.5), color);
}

void drawIconTransferlistWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    drawTransferList(canvas, frame, color, {{10, 20, 12, 2}, {10, 15, 6, 2}, {10, 10, 10, 2}});
}

void drawIconTransferlistPlusWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    drawTransferList(
        canvas, frame, color,
        {{10, 20, 12, 2}, {10, 15, 6, 2}, {20, 10, 2, 6}, {18, 12, 6, 2}, {10, 10, 6, 2}});
}

void drawGeneralIconWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    canvas.fill(glyphs::gear(frame), color);
}

void drawIconClipboardWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    canvas.fill(glyphs::pages(frame), color);
}

void drawIconLogWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    struct Bar {
        qreal left, right, bottom, top;
    };
    constexpr Bar bars[] = {{0.25, 0.55, 0.6, 0.7},
                            {0.25, 0.75, 0.45, 0.55},
                            {0.25, 0.45, 0.3, 0.4},
                            {0.6, 0.75, 0.6, 0.7},
                            {0.5, 0.75, 0.3, 0.4}};
    QPainterPath text;
    for (const Bar& bar : bars)
        text.addPath(
            roundedRectangle(snappedPortion(frame, bar.left, bar.right, bar.bottom, bar.top), 1));
    drawDisc(canvas, frame, color, text);
}

void drawIconRedoWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    drawDisc(canvas, frame, color, glyphs::redoArrow(frame));
}

void drawIconCancelWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    QVIStyleKit::drawIconCancelWithFrame(canvas, frame, color);
}

void drawIconOpenInFinderWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    drawDisc(canvas, frame, color, glyphs::magnifier(frame));
}

void drawIconStopWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    drawDisc(canvas, frame, color, rectangle(snappedPortion(frame, 0.35, 0.65, 0.35, 0.65)));
}

} // namespace orvane::QVUIStyleKit
