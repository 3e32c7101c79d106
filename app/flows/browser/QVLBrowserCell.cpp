#include "app/flows/browser/QVLBrowserCell.h"

#include "app/drawing/Artwork.h"
#include "app/drawing/Paint.h"
#include "app/flows/browser/BrowserColumn.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace orvane {

namespace {

constexpr int kRowHeight = 18;
constexpr QSize kImageSize(16, 16);
constexpr int kCheckboxOffset = 4;
constexpr int kCheckboxSide = 14;
constexpr int kArrowRoom = 18;
constexpr qreal kPlaceholderOpacity = 0.55;

void drawArrow(QPainter& painter, const QRect& row, const QColor& color)
{
    const QPointF tip(row.right() - 6.5, QRectF(row).center().y());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.25, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({tip + QPointF(-3, -3), tip, tip + QPointF(-3, 3)}));
}

} // namespace

void QVLBrowserCell::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const
{
    const auto& item = BrowserColumn::itemAt(index);
    const QRect& row = option.rect;
    const QColor textColor = option.palette.text().color();
    painter->save();

    // Only the active column takes the focus; the others show the way to it.
    if (option.state.testFlag(QStyle::State_Selected)) {
        const bool isActive = option.widget->focusPolicy() != Qt::NoFocus;
        painter->fillRect(row, isActive ? option.palette.highlight() : option.palette.button());
    }

    QFont font = option.font;
    font.setItalic(item.isStub());
    painter->setFont(font);
    painter->setPen(textColor);
    const QRect title = titleRectForBounds(row);
    painter->drawText(
        title, Qt::AlignVCenter | Qt::TextSingleLine,
        painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideMiddle, title.width()));
    if (item.isDirectory())
        drawArrow(*painter, row, withAlpha(textColor, 0.55));

    const QPoint corner(imageOffset(), (row.height() - kImageSize.height()) / 2);
    painter->setOpacity(item.isStub() ? kPlaceholderOpacity : 1);
    iconOf(item).paint(painter, QRect(row.topLeft() + corner, kImageSize));
    painter->restore();
}

QSize QVLBrowserCell::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {titleOffset() + kArrowRoom, kRowHeight};
}

bool QVLBrowserCell::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                               const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QString name = index.data().toString();
    if (event->type() != QEvent::ToolTip
        || option.fontMetrics.horizontalAdvance(name) <= titleRectForBounds(option.rect).width())
        return false;
    QToolTip::showText(event->globalPos(), "<nobr>" + name.toHtmlEscaped() + "</nobr>",
                       view->viewport(), option.rect);
    return true;
}

QRect QVLBrowserCell::titleRectForBounds(const QRect& bounds) const
{
    return bounds.adjusted(titleOffset(), 0, -kArrowRoom, 0);
}

/// Folders are ours; a file gets the desktop's icon for its type, where there is one.
QIcon QVLBrowserCell::iconOf(const QVTLTFSSelectableFileItem& item) const
{
    const QString name = item.iconName();
    QIcon& icon = m_icons[name];
    if (icon.isNull()) {
        icon = item.isDirectory() ? artwork(Artwork::Folder, kImageSize)
                                  : QIcon::fromTheme(name, artwork(Artwork::File, kImageSize));
    }
    return icon;
}

QRect QVLBrowserCheckboxCell::checkboxRectForCellFrame(const QRect& frame)
{
    return {frame.x() + kCheckboxOffset, frame.y(), kCheckboxSide, frame.height()};
}

QRect QVLBrowserCheckboxCell::hitAreaForCellFrame(const QRect& frame)
{
    return checkboxRectForCellFrame(frame).adjusted(-kCheckboxOffset, 0, kCheckboxSide, 0);
}

void QVLBrowserCheckboxCell::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    QVLBrowserCell::paint(painter, option, index);

    QStyleOptionViewItem box = option;
    box.rect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, {kCheckboxSide, kCheckboxSide},
                                   checkboxRectForCellFrame(option.rect));
    box.state = QStyle::State_Enabled;
    switch (index.data(Qt::CheckStateRole).value<Qt::CheckState>()) {
    case Qt::Checked: box.state |= QStyle::State_On; break;
    case Qt::PartiallyChecked: box.state |= QStyle::State_NoChange; break;
    case Qt::Unchecked: box.state |= QStyle::State_Off; break;
    }
    // A ticked box has the colour of the selected row, and would vanish in it.
    if (option.state.testFlag(QStyle::State_Selected))
        box.palette.setColor(QPalette::Highlight, shadowed(box.palette.highlight().color(), 0.4));
    option.widget->style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter,
                                          option.widget);
}

} // namespace orvane
