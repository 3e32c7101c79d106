#include "app/widgets/BusySpinner.h"

#include "app/drawing/Canvas.h"
#include "app/drawing/Shapes.h"

namespace orvane {

namespace {

constexpr int frameMilliseconds = 33;
constexpr int degreesPerFrame = 12;

} // namespace

BusySpinner::BusySpinner(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(tr("Busy"));
}

void BusySpinner::setAnimating(bool animating)
{
    if (m_animating == animating)
        return;
    m_animating = animating;
    runTimer(m_animating && isVisible());
    update();
}

QSize BusySpinner::sizeHint() const
{
    return {16, 16};
}

void BusySpinner::paintEvent(QPaintEvent*)
{
    if (!m_animating)
        return;
    const qreal side = std::min(width(), height());
    const qreal thickness = std::max(2.0, side / 11);
    const qreal radius = (side - thickness) / 2 - 0.5;

    Canvas canvas(this);
    const QPointF centre = canvas.bounds().center();
    canvas.stroke(shapes::circle(centre, radius), {whiteWithAlpha(0.15), thickness});
    canvas.stroke(shapes::arc(centre, radius, 90 - m_angle, -100),
                  {.color = whiteWithAlpha(0.85), .width = thickness, .rounded = true});
}

void BusySpinner::timerEvent(QTimerEvent*)
{
    m_angle = (m_angle + degreesPerFrame) % 360;
    update();
}

void BusySpinner::showEvent(QShowEvent*)
{
    runTimer(m_animating);
}

void BusySpinner::hideEvent(QHideEvent*)
{
    runTimer(false);
}

void BusySpinner::runTimer(bool run)
{
    if (run)
        m_timer.start(frameMilliseconds, this);
    else
        m_timer.stop();
}

} // namespace orvane
