#include "app/drives/library/QVLLibrarySlotItem.h"

#include "app/base/ElidedLabel.h"
#include "app/drawing/Artwork.h"
#include "app/drawing/Look.h"
#include "app/drives/library/SlotDecorations.h"
#include "app/widgets/ImageView.h"
#include "app/widgets/Keyboard.h"
#include "app/widgets/QVLDottedLineBox.h"

#include <QApplication>
#include <QMouseEvent>

namespace orvane {

namespace {

constexpr QRect kIconRect{13, 7, 54, 54};
constexpr QRect kVolumeLabelRect{4, 62, 72, 16};
constexpr QRect kSlotLabelRect{0, 88, 80, 16};
constexpr qreal kBusyOpacity = 0.3;

QLabel* makeCaption(QWidget* item, const QRect& rect, qreal alpha)
{
    auto* label = new ElidedLabel(Qt::ElideMiddle, item);
    label->setGeometry(rect);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(systemFont(smallSystemFontSize));
    setTextColor(label, whiteWithAlpha(alpha));
    return label;
}

} // namespace

QVLLibrarySlotItem::QVLLibrarySlotItem(QWidget* parent)
    : QWidget(parent)
    , m_frame(new QVLDottedLineBox(this))
    , m_iconView(new ImageView(artwork(Artwork::Tape, kIconRect.size()), this))
    , m_volumeLabel(makeCaption(this, kVolumeLabelRect, 0.9))
    , m_slotLabel(makeCaption(this, kSlotLabelRect, 0.55))
{
    setFixedSize(kSize);
    m_frame->setGeometry(kFrameRect);
    m_iconView->setGeometry(kIconRect);
}

void QVLLibrarySlotItem::setPlace(const LibraryPlace& place)
{
    m_place = place;
    refresh();
}

void QVLLibrarySlotItem::setBusy(bool isBusy)
{
    if (std::exchange(m_isBusy, isBusy) != isBusy)
        refresh();
}

void QVLLibrarySlotItem::setDropTarget(bool isDropTarget)
{
    if (std::exchange(m_isDropTarget, isDropTarget) != isDropTarget)
        refresh();
}

void QVLLibrarySlotItem::refresh()
{
    updateFrameForOccupation(m_place.isOccupied);
    if (m_isDropTarget || hasKeyboardFocus(this)) {
        m_frame->setHighlighted(true);
        m_frame->setBorderColor(palette().color(QPalette::Highlight));
    }
    m_iconView->setVisible(m_place.isOccupied);
    m_iconView->setOpacity(m_isBusy ? kBusyOpacity : 1);
    m_volumeLabel->setText(m_place.volumeTag);
    m_volumeLabel->setToolTip(
        m_place.volumeTag.isEmpty() ? QString() : Qt::convertFromPlainText(m_place.volumeTag));
    setCursor(isDraggable() ? Qt::OpenHandCursor : Qt::ArrowCursor);
    setFocusPolicy(m_place.isOccupied ? Qt::TabFocus : Qt::NoFocus);
    setAccessibleName(m_place.volumeTag);
}

void QVLLibrarySlotItem::updateFrameForOccupation(bool isOccupied)
{
    m_frame->setOccupied(isOccupied);
    m_frame->setHighlighted(true); // Solid, also when empty.
    m_frame->setBorderColor(whiteWithAlpha(isOccupied ? 0.5 : 0.05));
    m_frame->setFillColor(Qt::transparent);
}

void QVLLibrarySlotItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isDraggable())
        m_grip = event->pos();
}

void QVLLibrarySlotItem::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_grip || (event->pos() - *m_grip).manhattanLength() < QApplication::startDragDistance())
        return;
    const QPoint grip = *std::exchange(m_grip, std::nullopt);
    if (isDraggable())
        emit dragRequested(grip);
}

void QVLLibrarySlotItem::mouseReleaseEvent(QMouseEvent*)
{
    m_grip.reset();
}

void QVLLibrarySlotItem::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && isDraggable())
        emit moveRequested();
    else
        QWidget::keyPressEvent(event);
}

void QVLLibraryDriveSlotItem::updateFrameForOccupation(bool isOccupied)
{
    QVLLibrarySlotItem::updateFrameForOccupation(isOccupied);
    frame()->setVisible(isOccupied);
}

QVLLibraryMailSlotItem::QVLLibraryMailSlotItem(QWidget* parent)
    : QVLLibrarySlotItem(parent)
    , m_mailSlotIcon(new QVLMailSlotIconView(this))
{
    m_mailSlotIcon->setGeometry(kFrameRect);
}

void QVLLibraryMailSlotItem::updateFrameForOccupation(bool isOccupied)
{
    QVLLibrarySlotItem::updateFrameForOccupation(isOccupied);
    m_mailSlotIcon->setVisible(!isOccupied);
    if (isOccupied)
        return;
    frame()->setHighlighted(false);
    frame()->setBorderColor(whiteWithAlpha(0.25));
    frame()->setFillColor(whiteWithAlpha(0.02));
}

} // namespace orvane
