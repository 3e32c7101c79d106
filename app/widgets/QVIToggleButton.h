#pragma once

#include "app/widgets/DrawingView.h"

#include <QAbstractButton>
#include <QVariantAnimation>

namespace orvane {

/// The knob of a QVIToggleButton. It covers the button and draws in a frame of its own, because a
/// widget cannot stand at a fraction of a point.
class QVIToggleView : public DrawingView {
    Q_OBJECT
public:
    using DrawingView::DrawingView;

    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF& frame);

protected:
    void draw(Canvas& canvas) override;

private:
    QRectF m_frame;
};

/// An ON/OFF switch whose knob slides. Its state is the button's checked state.
class QVIToggleButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit QVIToggleButton(QWidget* parent = nullptr);

    /// Only Qt::Checked counts as on.
    void setState(Qt::CheckState state) { setChecked(state == Qt::Checked); }

    QVIToggleView* knobView() const { return m_knobView; }
    /// Where the knob rests in the current state.
    QRectF knobRect() const;

protected:
    void checkStateSet() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void moveKnob();

    QVIToggleView* m_knobView;
    QVariantAnimation m_slide;
};

} // namespace orvane
