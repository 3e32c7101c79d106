#include "Connect/Preferences/ConnectToggleStyle.h"

#include <QPainter>

namespace orvane {
namespace {

constexpr QSize kTrackSize(60, 25);
constexpr qreal kKnobRadius = 10;
constexpr qreal kKnobOffset = 17;
constexpr qreal kCaptionOffset = -10;
constexpr int kCaptionSize = 12;
constexpr int kSlideMilliseconds = 100;

} // namespace

ConnectToggleStyle::ConnectToggleStyle(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setFixedSize(kTrackSize);
    m_slide.setDuration(kSlideMilliseconds);
    connect(this, &QAbstractButton::toggled, this, &ConnectToggleStyle::slide);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& side) {
        m_side = side.toReal();
        update();
    });
}

void ConnectToggleStyle::nextCheckState()
{
    emit changeRequested(!isChecked());
}

void ConnectToggleStyle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track = rect();
    painter.setBrush(isChecked() ? palette().color(QPalette::Active, QPalette::Highlight)
                                 : QColor(Qt::darkGray));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);

    painter.setBrush(Qt::white);
    painter.drawEllipse(track.center() + QPointF(m_side * kKnobOffset, 0), kKnobRadius,
                        kKnobRadius);

    QFont captionFont = font();
    captionFont.setPixelSize(kCaptionSize);
    captionFont.setBold(true);
    painter.setFont(captionFont);
    painter.setPen(Qt::white);
    painter.drawText(track.translated(m_side * kCaptionOffset, 0), Qt::AlignCenter,
                     isChecked() ? tr("ON") : tr("OFF"));
}

void ConnectToggleStyle::slide(bool isOn)
{
    const qreal target = isOn ? 1 : -1;
    m_slide.stop();
    if (!isVisible()) {
        m_side = target;
        return;
    }
    m_slide.setKeyValues({{0.0, m_side}, {1.0, target}});
    m_slide.start();
}

} // namespace orvane
