#pragma once

#include "app/drawing/Paint.h"

#include <QBasicTimer>
#include <QDate>
#include <QElapsedTimer>
#include <QIcon>
#include <QRandomGenerator>
#include <QWidget>

#include <deque>

namespace orvane {

/// Confetti that falls over whatever lies below it, from its creation until its owner deletes it.
/// The mouse passes through.
class QVIConfettiView : public QWidget {
    Q_OBJECT
public:
    explicit QVIConfettiView(const QRect& frame, QWidget* parent = nullptr,
                             QDate today = QDate::currentDate());

    /// The four gradients of the confetti; on a holiday they are all that day's.
    static QList<Gradient> gradientsForDate(QDate date);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Particle {
        qsizetype image;
        qreal birth;
        QPointF origin;
        QPointF velocity;
        qreal scale;
    };

    qreal now() const;
    void emitParticles();

    QList<QIcon> m_images;
    qreal m_emitterWidth;
    std::deque<Particle> m_particles;
    qint64 m_emitted = 0;
    QRandomGenerator m_random;
    QElapsedTimer m_age;
    QBasicTimer m_timer;
};

} // namespace orvane
