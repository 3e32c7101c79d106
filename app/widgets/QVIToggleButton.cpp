#include "app/widgets/QVIToggleButton.h"

#include "app/drawing/QVIStyleKit.h"
#include "app/widgets/Keyboard.h"

namespace orvane {

namespace {

constexpr int slideMilliseconds = 100;
constexpr qreal knobOverhang = 0.6;

} // namespace

void QVIToggleView::setFrame(const QRectF& frame)
{
    m_frame = frame;
    update();
}

void QVIToggleView::draw(Canvas& canvas)
{
    QVIStyleKit::drawToggleButtonKnobWithFrame(canvas, m_frame);
}

QVIToggleButton::QVIToggleButton(QWidget* parent)
    : QAbstractButton(parent)
    , m_knobView(new QVIToggleView(this))
{
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(QVIStyleKit::toggleSize);
    setAccessibleName(tr("On or off"));
    m_knobView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_knobView->resize(size());
    m_knobView->setFrame(knobRect());

    m_slide.setDuration(slideMilliseconds);
    m_slide.setEasingCurve(QEasingCurve::OutQuad);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& frame) {
        if (m_slide.state() == QAbstractAnimation::Running)
            m_knobView->setFrame(frame.toRectF());
    });
    connect(this, &QAbstractButton::toggled, this, &QVIToggleButton::moveKnob);
}

QRectF QVIToggleButton::knobRect() const
{
    const qreal side = height();
    return {isChecked() ? width() - side + knobOverhang : -knobOverhang, 0, side, side};
}

// A click does not come through here, and a change under blocked signals sends no toggled().
void QVIToggleButton::checkStateSet()
{
    moveKnob();
}

void QVIToggleButton::moveKnob()
{
    m_slide.stop();
    if (!isVisible()) {
        m_knobView->setFrame(knobRect());
        return;
    }
    m_slide.setStartValue(m_knobView->frame());
    m_slide.setEndValue(knobRect());
    m_slide.start();
}

void QVIToggleButton::paintEvent(QPaintEvent*)
{
    {
        Canvas canvas(this);
        const auto drawTrack = isChecked() ? QVIStyleKit::drawToggleButtonFrameOn
                                           : QVIStyleKit::drawToggleButtonFrameOff;
        canvas.drawGroup(canvas.bounds(), isEnabled() ? 1 : 0.4, drawTrack);
    }
    drawFocusRing(this, height() / 2.0);
}

} // namespace orvane
