#include "app/widgets/QVIProgressIndicator.h"

#include "app/drawing/QVCStyleKit.h"
#include "app/drawing/QVLStyleKit.h"
#include "app/drawing/QVUIStyleKit.h"

#include <QMetaEnum>

#include <cmath>
#include <utility>

namespace orvane {

namespace {

constexpr int slideMilliseconds = 1000;

} // namespace

QVIProgressIndicator::QVIProgressIndicator(QWidget* parent)
    : QVIKeyChangingView(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(tr("Progress"));
    for (Bar* bar : {&m_main, &m_sub}) {
        bar->slide.setDuration(slideMilliseconds);
        connect(&bar->slide, &QVariantAnimation::valueChanged, this,
                [this, bar](const QVariant& value) {
                    // A stopped animation also reports a value whenever it is given new ends.
                    if (bar->slide.state() != QAbstractAnimation::Running)
                        return;
                    bar->shown = value.toDouble();
                    update();
                });
    }
    resetToDefault();
}

bool QVIProgressIndicator::isValidTheme(Theme theme)
{
    return theme >= Theme::Ignore && theme <= Theme::Cancel;
}

QString QVIProgressIndicator::descriptionForTheme(Theme theme)
{
    const Theme described = isValidTheme(theme) ? theme : Theme::Ignore;
    return QMetaEnum::fromType<Theme>().valueToKey(static_cast<int>(described));
}

void QVIProgressIndicator::setTheme(Theme theme)
{
    if (!isValidTheme(theme))
        return;

    const Gradient track = QVLStyleKit::trackGradient();
    switch (theme) {
    case Theme::Ignore: break;
    case Theme::Default:
        setGradients(track, QVUIStyleKit::verifyGradient(), QVUIStyleKit::transferGradient());
        break;
    case Theme::Success:
        setGradients(QVCStyleKit::defaultGradient(), QVCStyleKit::successGradient(),
                     QVCStyleKit::successGradient());
        break;
    case Theme::Error:
        setGradients(track, QVCStyleKit::errorGradient(), QVCStyleKit::errorGradient());
        break;
    case Theme::Warning:
        setGradients(track, QVCStyleKit::warningGradient(), QVCStyleKit::warningGradient());
        break;
    case Theme::Cancel:
        setGradients(track, QVUIStyleKit::cancelGradient(), QVUIStyleKit::cancelGradient());
        break;
    }
    m_theme = theme;
    emit themeChanged(theme);
}

void QVIProgressIndicator::setGradients(const Gradient& track, const Gradient& main,
                                        const Gradient& sub)
{
    m_trackGradient = track;
    m_progressBarGradient = main;
    m_subProgressBarGradient = sub;
    update();
}

void QVIProgressIndicator::updateWithValue(double value, double subValue, bool animate)
{
    const bool reused = std::exchange(m_didPrepareForReuse, false);
    const bool slide = animate && !reused && isVisible();
    moveBar(m_main, value, slide);
    moveBar(m_sub, subValue, slide);
}

void QVIProgressIndicator::resetToDefault()
{
    setTheme(Theme::Default);
    moveBar(m_main, 0, false);
    moveBar(m_sub, 0, false);
}

void QVIProgressIndicator::prepareForReuse()
{
    resetToDefault();
    m_didPrepareForReuse = true;
}

void QVIProgressIndicator::moveBar(Bar& bar, double value, bool animate)
{
    if (animate && value == bar.target)
        return;
    bar.slide.stop();
    bar.target = value;
    if (animate) {
        bar.slide.setStartValue(bar.shown);
        bar.slide.setEndValue(value);
        bar.slide.start();
    } else {
        bar.shown = value;
    }
    update();
}

QRectF QVIProgressIndicator::barRect(const Bar& bar) const
{
    const double length =
        std::round((bar.shown - m_minValue) * width() / (m_maxValue - m_minValue));
    return {0, 0, std::isfinite(length) && length > 0 ? length : 1, double(height())};
}

QSize QVIProgressIndicator::sizeHint() const
{
    return {200, 8};
}

void QVIProgressIndicator::draw(Canvas& canvas)
{
    const qreal radius = std::floor(height() * 0.5);
    QVLStyleKit::drawProgressBarTrackWithFrame(canvas, canvas.bounds(), m_trackGradient, radius);
    if (m_sub.target > 0)
        QVUIStyleKit::drawSubProgressBarWithFrame(canvas, subProgressBarRect(),
                                                  m_subProgressBarGradient, radius);
    if (m_main.target > 0)
        QVUIStyleKit::drawProgressBarWithFrame(canvas, progressBarRect(), m_progressBarGradient,
                                               radius);
}

void QVIProgressIndicator::hideEvent(QHideEvent*)
{
    moveBar(m_main, m_main.target, false);
    moveBar(m_sub, m_sub.target, false);
}

} // namespace orvane
