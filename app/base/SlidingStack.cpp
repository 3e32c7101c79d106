#include "app/base/SlidingStack.h"

#include <QPainter>
#include <QVariantAnimation>

namespace orvane {

namespace {

constexpr int kSlideMilliseconds = 220;

QPoint travelOf(Slide slide, QSize size)
{
    switch (slide) {
    case Slide::left: return {-size.width(), 0};
    case Slide::right: return {size.width(), 0};
    case Slide::up: return {0, -size.height()};
    case Slide::down: return {0, size.height()};
    case Slide::none: break;
    }
    return {};
}

/// One picture pushing another out of the stack. It deletes itself when it has played.
class SlidePicture : public QWidget {
public:
    SlidePicture(QPixmap outgoing, QPixmap incoming, Slide slide, QWidget* stack)
        : QWidget(stack)
        , m_outgoing(std::move(outgoing))
        , m_incoming(std::move(incoming))
        , m_travel(travelOf(slide, stack->size()))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(stack->rect());
        m_offset.setStartValue(QPoint());
        m_offset.setEndValue(m_travel);
        m_offset.setDuration(kSlideMilliseconds);
        m_offset.setEasingCurve(QEasingCurve::InOutCubic);
        connect(&m_offset, &QVariantAnimation::valueChanged, this, [this] { update(); });
        connect(&m_offset, &QVariantAnimation::finished, this, &QObject::deleteLater);
        m_offset.start();
        show();
    }

private:
    void paintEvent(QPaintEvent*) override
    {
        const QPoint offset = m_offset.currentValue().toPoint();
        QPainter painter(this);
        painter.drawPixmap(offset, m_outgoing);
        painter.drawPixmap(offset - m_travel, m_incoming);
    }

    QPixmap m_outgoing;
    QPixmap m_incoming;
    QPoint m_travel;
    QVariantAnimation m_offset;
};

} // namespace

void SlidingStack::slideTo(QWidget* view, Slide slide)
{
    delete m_picture;
    const bool plays = slide != Slide::none && isVisible() && currentWidget();
    const QPixmap outgoing = plays ? grab() : QPixmap();

    if (indexOf(view) < 0)
        addWidget(view);
    setCurrentWidget(view);

    if (plays) {
        view->setGeometry(contentsRect());
        m_picture = new SlidePicture(outgoing, grab(), slide, this);
    }
}

} // namespace orvane
