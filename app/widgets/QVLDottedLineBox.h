#pragma once

#include "app/drawing/Paint.h"
#include "app/widgets/DrawingView.h"

namespace orvane {

/// The rounded frame of a library slot: dashed while it is neither highlighted nor occupied.
class QVLDottedLineBox : public DrawingView {
    Q_OBJECT
public:
    using DrawingView::DrawingView;

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { change(m_highlighted, highlighted); }
    bool isOccupied() const { return m_occupied; }
    void setOccupied(bool occupied) { change(m_occupied, occupied); }

    void setCornerRadius(qreal radius) { change(m_cornerRadius, radius); }
    void setBorderWidth(qreal width) { change(m_borderWidth, width); }
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color) { change(m_borderColor, color); }
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& color) { change(m_fillColor, color); }

protected:
    void draw(Canvas& canvas) override;

private:
    template <typename T>
    void change(T& member, const T& value)
    {
        member = value;
        update();
    }

    bool m_highlighted = false;
    bool m_occupied = false;
    qreal m_cornerRadius = 8;
    qreal m_borderWidth = 2;
    QColor m_borderColor = whiteWithAlpha(0.25);
    QColor m_fillColor = whiteWithAlpha(0.02);
};

} // namespace orvane
