#include "app/drives/library/QVLLibraryCollectionView.h"

#include "app/drives/library/QVLLibrarySlotItem.h"
#include "app/widgets/ImageView.h"

#include <QDrag>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPointer>

#include <algorithm>

namespace orvane {

namespace {

const QString kCartridgeMimeType = QStringLiteral("application/x-orvane-cartridge");
constexpr int kColumnPitch = QVLLibrarySlotItem::kSize.width() + QVLLibraryCollectionView::kSpacing;
constexpr int kRowPitch = QVLLibrarySlotItem::kSize.height() + QVLLibraryCollectionView::kSpacing;

} // namespace

QVLLibraryCollectionView::QVLLibraryCollectionView(int maximumColumns, int margin, QWidget* parent)
    : QWidget(parent)
    , m_maximumColumns(maximumColumns)
    , m_margin(margin)
{
    setAcceptDrops(true);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void QVLLibraryCollectionView::setPlaces(const QList<LibraryPlace>& places)
{
    const auto typeOfItem = [](const QVLLibrarySlotItem* item) { return item->place().type; };
    if (std::ranges::equal(m_items, places, {}, typeOfItem, &LibraryPlace::type)) {
        for (qsizetype index = 0; index < places.size(); ++index)
            m_items[index]->setPlace(places[index]);
        return;
    }

    setDropTarget(nullptr);
    qDeleteAll(std::exchange(m_items, {}));
    for (const LibraryPlace& place : places)
        m_items << makeItem(place);
    layOutItems();
    updateGeometry();
}

QVLLibrarySlotItem* QVLLibraryCollectionView::makeItem(const LibraryPlace& place)
{
    QVLLibrarySlotItem* item = nullptr;
    if (place.type == SCSILibraryElementType::DataTransfer)
        item = new QVLLibraryDriveSlotItem(this);
    else if (place.isMailSlot())
        item = new QVLLibraryMailSlotItem(this);
    else
        item = new QVLLibrarySlotItem(this);

    item->setPlace(place);
    item->setBusy(m_isBusy);
    item->show();
    connect(item, &QVLLibrarySlotItem::dragRequested, this,
            [this, item](QPoint grip) { beginDrag(item, grip); });
    connect(item, &QVLLibrarySlotItem::moveRequested, this,
            [this, item] { emit moveRequested(item); });
    return item;
}

void QVLLibraryCollectionView::setBusy(bool isBusy)
{
    m_isBusy = isBusy;
    for (QVLLibrarySlotItem* item : m_items)
        item->setBusy(isBusy);
}

// Layout

QSize QVLLibraryCollectionView::sizeHint() const
{
    const int width = widthForColumns(m_maximumColumns);
    return {width, heightForWidth(width)};
}

int QVLLibraryCollectionView::heightForWidth(int width) const
{
    const int columns = columnsForWidth(width);
    const int rows = std::max(1, (int(m_items.size()) + columns - 1) / columns);
    return rows * kRowPitch - kSpacing + 2 * m_margin;
}

int QVLLibraryCollectionView::columnsForWidth(int width) const
{
    return std::clamp((width - 2 * m_margin + kSpacing) / kColumnPitch, 1, m_maximumColumns);
}

int QVLLibraryCollectionView::widthForColumns(int columns) const
{
    return columns * kColumnPitch - kSpacing + 2 * m_margin;
}

void QVLLibraryCollectionView::resizeEvent(QResizeEvent*)
{
    layOutItems();
}

void QVLLibraryCollectionView::layOutItems()
{
    const int columns = columnsForWidth(width());
    for (int index = 0; index < m_items.size(); ++index) {
        m_items[index]->move(m_margin + index % columns * kColumnPitch,
                             m_margin + index / columns * kRowPitch);
    }
}

// Drag and drop

void QVLLibraryCollectionView::beginDrag(QVLLibrarySlotItem* item, QPoint grip)
{
    auto* data = new QMimeData;
    data->setData(kCartridgeMimeType, m_dragToken + QByteArray::number(item->place().address));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const ImageView* cartridge = item->iconView();
    drag->setPixmap(cartridge->image().pixmap(cartridge->size(), devicePixelRatio()));
    drag->setHotSpot(grip - cartridge->pos());

    // The drag has an event loop of its own, which neither the item nor this view need outlive.
    const QPointer<QLabel> slotLabel = item->slotLabel();
    slotLabel->hide();
    const QPointer self(this);
    m_isDragSource = true;
    drag->exec(Qt::MoveAction);
    if (self)
        m_isDragSource = false;
    if (slotLabel)
        slotLabel->show();
}

void QVLLibraryCollectionView::hideEvent(QHideEvent*)
{
    // The sheet ends when its drive is unplugged, and a running drag must not lose its source.
    if (m_isDragSource)
        QDrag::cancel();
}

std::optional<int> QVLLibraryCollectionView::sourceAddressOf(const QDropEvent& event) const
{
    const QByteArray data = event.mimeData()->data(kCartridgeMimeType);
    if (m_dragToken.isEmpty() || !data.startsWith(m_dragToken))
        return std::nullopt;
    return data.mid(m_dragToken.size()).toInt();
}

QVLLibrarySlotItem* QVLLibraryCollectionView::dropTargetAt(QPoint point) const
{
    if (m_isBusy)
        return nullptr;
    for (QVLLibrarySlotItem* item : m_items) {
        // The drive lights up for a drag anywhere in its view, so it takes the drop there too.
        const bool isDrive = item->place().type == SCSILibraryElementType::DataTransfer;
        if (isDrive || item->geometry().contains(point))
            return item->place().isOccupied ? nullptr : item;
    }
    return nullptr;
}

void QVLLibraryCollectionView::highlightDropTargetAt(QPoint point)
{
    setDropTarget(dropTargetAt(point));
}

void QVLLibraryCollectionView::setDropTarget(QVLLibrarySlotItem* item)
{
    if (m_dropTarget && m_dropTarget != item)
        m_dropTarget->setDropTarget(false);
    m_dropTarget = item;
    if (item)
        item->setDropTarget(true);
}

void QVLLibraryCollectionView::setDraggingWithinBounds(bool isWithin)
{
    if (!isWithin)
        setDropTarget(nullptr);
    if (std::exchange(m_draggingWithinBounds, isWithin) != isWithin)
        emit draggingWithinBoundsChanged(isWithin);
}

void QVLLibraryCollectionView::dragEnterEvent(QDragEnterEvent* event)
{
    event->setAccepted(sourceAddressOf(*event).has_value());
    setDraggingWithinBounds(event->isAccepted());
}

void QVLLibraryCollectionView::dragMoveEvent(QDragMoveEvent* event)
{
    const QPoint point = event->position().toPoint();
    setDropTarget(sourceAddressOf(*event) ? dropTargetAt(point) : nullptr);
    event->setAccepted(m_dropTarget != nullptr);
    emit dragMoved(point);
}

void QVLLibraryCollectionView::dragLeaveEvent(QDragLeaveEvent*)
{
    setDraggingWithinBounds(false);
}

void QVLLibraryCollectionView::dropEvent(QDropEvent* event)
{
    setDraggingWithinBounds(false);
    const std::optional<int> source = sourceAddressOf(*event);
    const QVLLibrarySlotItem* target = dropTargetAt(event->position().toPoint());
    event->setAccepted(source && target);
    if (source && target)
        emit cartridgeDropped(*source, target->place().address);
}

} // namespace orvane
