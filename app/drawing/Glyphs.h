#pragma once

#include <QPainterPath>

// The outlines that the kits fill, in canvas coordinates.
namespace orvane::glyphs {

/// The angle by which the chevron is turned to point each way.
enum class Direction { Down = 0, Right = 90, Up = 180, Left = -90 };

/// About 16 by 9 points.
QPainterPath chevron(QPointF centre, Direction direction);
/// The chevron of a 25-point icon that is pinned to the top-left corner of `frame`.
QPainterPath pinnedChevron(const QRectF& frame, Direction direction);
/// Three bars of 18 by 2 points, centred in `frame`.
QPainterPath menuBars(const QRectF& frame);
/// A solid arrow, 14 points long, to the right of and below `anchor`.
QPainterPath rightArrow(QPointF anchor);

// The marks of a 30-point badge whose lower-left corner is `corner`.
QPainterPath dropArrow(QPointF corner);
QPainterPath slotArrow(QPointF corner);
QPainterPath ejectMark(QPointF corner);

// These fill `box`.
QPainterPath plus(const QRectF& box);
QPainterPath cross(const QRectF& box);

// These keep their place and proportion within `frame`.
QPainterPath restartArrow(const QRectF& frame);
QPainterPath redoArrow(const QRectF& frame);
QPainterPath magnifier(const QRectF& frame);
QPainterPath gear(const QRectF& frame);
QPainterPath pages(const QRectF& frame);
QPainterPath tick(const QRectF& frame);
QPainterPath dash(const QRectF& frame);

} // namespace orvane::glyphs
