#include "app/drives/library/QVLLibraryDriveSlotsViewController.h"

#include "app/base/Labels.h"
#include "app/drives/library/QVLLibraryCollectionView.h"
#include "app/drives/library/QVLLibrarySlotItem.h"
#include "app/drives/library/SlotDecorations.h"
#include "app/widgets/QVLDottedLineBox.h"

namespace orvane {

namespace {

constexpr int kMargin = 30;

} // namespace

QVLLibraryDriveSlotsViewController::QVLLibraryDriveSlotsViewController(QWidget* parent)
    : QWidget(parent)
    , m_frame(new QVLDottedLineBox(this))
    , m_iconView(new QVLDriveSlotsIconView(this))
    , m_collectionView(new QVLLibraryCollectionView(1, kMargin, this))
{
    setFixedSize(m_collectionView->sizeHint());
    m_collectionView->setGeometry(rect());
    m_frame->setGeometry(QVLLibrarySlotItem::kFrameRect.translated(kMargin, kMargin));
    m_iconView->setGeometry(m_frame->geometry());

    QLabel* caption = makeExplanationLabel(tr("Drive"));
    caption->setParent(this);
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(0, 0, width(), kMargin);
    caption->lower();

    connect(m_collectionView, &QVLLibraryCollectionView::draggingWithinBoundsChanged, this,
            &QVLLibraryDriveSlotsViewController::refresh);
    refresh();
}

void QVLLibraryDriveSlotsViewController::setOccupied(bool isOccupied)
{
    if (std::exchange(m_isOccupied, isOccupied) != isOccupied)
        refresh();
}

void QVLLibraryDriveSlotsViewController::setBusy(bool isBusy)
{
    m_collectionView->setBusy(isBusy);
    if (std::exchange(m_isBusy, isBusy) != isBusy)
        refresh();
}

void QVLLibraryDriveSlotsViewController::refresh()
{
    const bool isInviting = !m_isOccupied && !m_isBusy;
    const bool isUnderDrag = m_collectionView->draggingWithinBounds();
    m_frame->setVisible(isInviting);
    m_frame->setHighlighted(isUnderDrag);
    m_frame->setBorderColor(isUnderDrag ? palette().color(QPalette::Highlight)
                                        : whiteWithAlpha(0.25));
    m_iconView->setVisible(isInviting);
    m_iconView->setHighlighted(isUnderDrag);
}

} // namespace orvane
