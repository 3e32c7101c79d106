#include "app/flows/folders/QVCSourceCollectionView.h"

#include "app/drawing/QVLStyleKit.h"
#include "app/drawing/QVUIStyleKit.h"
#include "app/drives/DiskTile.h"

#include <QDropEvent>
#include <QMimeData>
#include <QStyle>
#include <QUrl>

namespace orvane {

namespace {

/// Square, since the zone's badge stretches with it.
constexpr QSize kDropZoneSize(270, 270);
constexpr int kButtonBelowCentre = 62;

QVCSourceCollectionView::Paths filePathsIn(const QMimeData& data)
{
    QVCSourceCollectionView::Paths paths;
    for (const QUrl& url : data.urls()) {
        // Not toLocalFile(), which spoils a name that is not UTF-8.
        const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
        if (url.isLocalFile() && encoded.startsWith('/'))
            paths.push_back(QByteArray::fromPercentEncoding(encoded).toStdString());
    }
    return paths;
}

/// After a move the file manager would delete what was dropped.
void acceptAsCopy(QDropEvent& event)
{
    event.setDropAction(Qt::CopyAction);
    event.accept();
}

QRect centred(QSize size, const QRect& area)
{
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area);
}

} // namespace

QVCSourceCollectionView::QVCSourceCollectionView(std::function<bool(const Paths&)> canAcceptPaths)
    : m_canAcceptPaths(std::move(canAcceptPaths))
{
    setAcceptDrops(true);
    setMouseTracking(true);
    setMinimumSize(kDropZoneSize);
}

void QVCSourceCollectionView::setTile(DiskTile* tile)
{
    // Later, because the tile's own menu or drag may have asked for this.
    if (DiskTile* old = std::exchange(m_tile, tile)) {
        old->hide();
        old->deleteLater();
    }
    if (m_tile)
        m_tile->setParent(this);
    setHasMouse(false);
    arrange();
}

void QVCSourceCollectionView::setEmptyStateButton(QWidget* button)
{
    m_emptyStateButton = button;
    button->setParent(this);
    arrange();
}

void QVCSourceCollectionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Canvas canvas(painter, dropZone());
    if (m_isDragging) {
        QVUIStyleKit::drawActiveDropZoneViewWithFrame(canvas, canvas.bounds());
    } else if (m_tile) {
        QVLStyleKit::drawDropZoneViewWithFrame(canvas, canvas.bounds());
    } else {
        const QColor color =
            m_hasMouse ? QVUIStyleKit::dropzoneLineHoverColor() : QVUIStyleKit::dropzoneLineColor();
        QVUIStyleKit::drawEmptyDropZoneViewWithFrame(canvas, canvas.bounds(), color);
    }
}

void QVCSourceCollectionView::resizeEvent(QResizeEvent*)
{
    arrange();
}

void QVCSourceCollectionView::mouseMoveEvent(QMouseEvent* event)
{
    setHasMouse(isOverEmptyDropZone(event->pos()));
}

void QVCSourceCollectionView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isOverEmptyDropZone(event->pos()))
        emit dropZoneClicked();
}

void QVCSourceCollectionView::leaveEvent(QEvent*)
{
    setHasMouse(false);
}

void QVCSourceCollectionView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->possibleActions().testFlag(Qt::CopyAction)
        || !m_canAcceptPaths(filePathsIn(*event->mimeData())))
        return event->ignore();
    setDragging(true);
    acceptAsCopy(*event);
}

void QVCSourceCollectionView::dragMoveEvent(QDragMoveEvent* event)
{
    acceptAsCopy(*event);
}

void QVCSourceCollectionView::dragLeaveEvent(QDragLeaveEvent*)
{
    setDragging(false);
}

void QVCSourceCollectionView::dropEvent(QDropEvent* event)
{
    const Paths paths = filePathsIn(*event->mimeData());
    setDragging(false);
    if (!m_canAcceptPaths(paths))
        return event->ignore();
    acceptAsCopy(*event);
    emit pathsDropped(paths);
}

QRect QVCSourceCollectionView::dropZone() const
{
    return centred(kDropZoneSize, rect());
}

bool QVCSourceCollectionView::isOverEmptyDropZone(QPoint point) const
{
    return !m_tile && dropZone().contains(point);
}

void QVCSourceCollectionView::setHasMouse(bool hasMouse)
{
    if (std::exchange(m_hasMouse, hasMouse) == hasMouse)
        return;
    setCursor(hasMouse ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void QVCSourceCollectionView::setDragging(bool isDragging)
{
    m_isDragging = isDragging;
    arrange();
}

/// During a drag the active zone stands alone.
void QVCSourceCollectionView::arrange()
{
    if (m_tile) {
        m_tile->setGeometry(centred(DiskTile::kSize, rect()));
        m_tile->setVisible(!m_isDragging);
    }
    if (m_emptyStateButton) {
        const QRect place = centred(m_emptyStateButton->sizeHint(), rect());
        m_emptyStateButton->setGeometry(place.translated(0, kButtonBelowCentre));
        m_emptyStateButton->setVisible(!m_tile && !m_isDragging);
    }
    update();
}

} // namespace orvane
