#include "app/widgets/QVIConfettiView.h"

#include "app/drawing/QVIStyleKit.h"

#include <QtMath>

namespace orvane {

namespace {

// Lengths are points, times seconds and angles radians.
constexpr qreal emitterHeight = 100; // Above the view's top edge.
constexpr qreal birthRatePerImage = 5;
constexpr qreal lifetime = 10;
constexpr qreal speed = 150;
constexpr qreal sidewaysAcceleration = 5;
constexpr qreal emissionRange = M_PI / 4;
constexpr qreal spin = 5;
constexpr qreal scaleRange = 0.5;

// The view is up for less time than confetti needs to fall into it, so it starts well under way.
constexpr qreal headStart = 5;
constexpr int frameMilliseconds = 16;

struct Season {
    int month;
    int firstDay;
    int lastDay;
    Gradient (*gradient)();
};

constexpr Season seasons[] = {
    {4, 27, 27, QVIStyleKit::kingsdayGradient},
    {12, 21, 31, QVIStyleKit::christmasGradient},
};

} // namespace

QVIConfettiView::QVIConfettiView(const QRect& frame, QWidget* parent, QDate today)
    : QWidget(parent)
    , m_emitterWidth(frame.width())
    , m_random(QRandomGenerator::global()->generate())
{
    setGeometry(frame);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    for (const Gradient& gradient : gradientsForDate(today)) {
        m_images << QVIStyleKit::imageOfConfetti1WithWithGradient(gradient)
                 << QVIStyleKit::imageOfConfetti2WithWithGradient(gradient)
                 << QVIStyleKit::imageOfConfetti3WithWithGradient(gradient);
    }
    m_age.start();
    emitParticles();
}

QList<Gradient> QVIConfettiView::gradientsForDate(QDate date)
{
    using namespace QVIStyleKit;
    for (const Season& season : seasons) {
        if (date.month() == season.month && date.day() >= season.firstDay
            && date.day() <= season.lastDay)
            return QList<Gradient>(4, season.gradient());
    }
    return {defaultGradient(), errorGradient(), successGradient(), warningGradient()};
}

qreal QVIConfettiView::now() const
{
    return headStart + qreal(m_age.elapsed()) / 1000;
}

void QVIConfettiView::emitParticles()
{
    const qreal time = now();
    const qreal interval = 1 / (birthRatePerImage * qreal(m_images.size()));
    const auto spread = [this](qreal range) { return m_random.bounded(range) - range / 2; };

    for (; qreal(m_emitted) * interval <= time; ++m_emitted) {
        const qreal angle = spread(emissionRange);
        m_particles.push_back({
            .image = m_emitted % m_images.size(),
            .birth = qreal(m_emitted) * interval,
            .origin = {m_emitterWidth / 2 + spread(m_emitterWidth), -emitterHeight},
            .velocity = speed * QPointF(std::sin(angle), std::cos(angle)),
            .scale = 1 + spread(scaleRange),
        });
    }
    while (!m_particles.empty() && time - m_particles.front().birth > lifetime)
        m_particles.pop_front();
}

void QVIConfettiView::paintEvent(QPaintEvent*)
{
    constexpr QSizeF size = QVIStyleKit::confettiSize;
    constexpr QRectF centred(QPointF(-size.width() / 2, -size.height() / 2), size);

    QList<QPixmap> pixmaps;
    for (const QIcon& image : std::as_const(m_images))
        pixmaps << image.pixmap(QVIStyleKit::confettiSize, 2 * devicePixelRatio());

    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal time = now();
    for (const Particle& particle : m_particles) {
        const qreal age = time - particle.birth;
        const QPointF drift(sidewaysAcceleration * age * age / 2, 0);
        const QPixmap& pixmap = pixmaps.at(particle.image);
        painter.save();
        painter.translate(particle.origin + particle.velocity * age + drift);
        painter.rotate(-qRadiansToDegrees(spin * age));
        painter.scale(particle.scale, particle.scale);
        painter.drawPixmap(centred, pixmap, pixmap.rect());
        painter.restore();
    }
}

void QVIConfettiView::timerEvent(QTimerEvent*)
{
    emitParticles();
    update();
}

void QVIConfettiView::showEvent(QShowEvent*)
{
    m_timer.start(frameMilliseconds, this);
}

void QVIConfettiView::hideEvent(QHideEvent*)
{
    m_timer.stop();
}

} // namespace orvane
