#include "app/drives/library/QVLLibraryViewController.h"

#include "app/base/AlertSheet.h"
#include "app/base/Labels.h"
#include "app/drawing/Paint.h"
#include "app/drives/base/SpanningInfo.h"
#include "app/drives/library/QVLLibraryCollectionView.h"
#include "app/drives/library/QVLLibraryDriveSlotsViewController.h"
#include "app/drives/library/QVLLibrarySlotItem.h"
#include "app/drives/library/TapeSlotScrollView.h"
#include "app/widgets/BusySpinner.h"
#include "engine/record/TransferErrors.h"
#include "platform/Log.h"
#include "platform/Queues.h"
#include "tapekit/base/DriveErrors.h"
#include "tapekit/drives/LibraryElements.h"
#include "tapekit/drives/QVTLTODriveManager.h"

#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QUuid>

namespace orvane {

namespace {

constexpr QSize kMinimumSize{640, 400};
constexpr QSize kPreferredSize{780, 500};
constexpr int kMaximumColumns = 6;
constexpr int kMargin = 20;
constexpr int kBarMargin = 14;

QWidget* makeRule(Qt::Orientation orientation)
{
    auto* rule = new QWidget;
    QPalette palette;
    palette.setColor(QPalette::Window, whiteWithAlpha(0.08));
    rule->setPalette(palette);
    rule->setAutoFillBackground(true);
    if (orientation == Qt::Horizontal)
        rule->setFixedHeight(1);
    else
        rule->setFixedWidth(1);
    return rule;
}

} // namespace

QVLLibraryViewController::QVLLibraryViewController(QVTLTODriveManager& driveManager,
                                                   QVTLTODrivePtr drive,
                                                   CompletionBlock completionBlock)
    : m_driveManager(driveManager)
    , m_drive(std::move(drive))
    , m_completionBlock(std::move(completionBlock))
    , m_titleLabel(makeTitleLabel(tr("Library Manager"), "titleLabel"))
    , m_tapeSlotCollectionView(new QVLLibraryCollectionView(kMaximumColumns, kMargin))
    , m_driveSlotsView(new QVLLibraryDriveSlotsViewController)
    , m_readElementButton(new QPushButton(tr("Refresh")))
    , m_progressIndicator(new BusySpinner)
    , m_infoLabel(makeExplanationLabel({}, "infoLabel"))
    , m_closeButton(new QPushButton)
    , m_destinationsMenu(new QMenu(this))
{
    m_readElementButton->setObjectName("readElementButton");
    m_readElementButton->setAutoDefault(false);
    m_closeButton->setObjectName("closeButton");
    m_closeButton->setAutoDefault(false);
    layOut();

    using View = QVLLibraryViewController;
    connect(m_readElementButton, &QPushButton::clicked, this, &View::readElementList);
    connect(m_closeButton, &QPushButton::clicked, this, &View::cancelSelect);
    for (QVLLibraryCollectionView* view : collectionViews()) {
        connect(view, &QVLLibraryCollectionView::cartridgeDropped, this, &View::moveElement);
        connect(view, &QVLLibraryCollectionView::moveRequested, this, &View::offerDestinationsFor);
    }
    connect(m_drive.get(), &QVTLTODrive::stateChanged, this, &View::readElementListIfDue);
    connect(m_drive.get(), &QVTLTODrive::activeChanged, this, &View::refresh);
    connect(m_drive.get(), &QVTLTODrive::volumeChanged, this, &View::refresh);
    refresh();
}

QVLLibraryViewController::QVLLibraryViewController(const SpanningInfo& spanningInfo,
                                                   CompletionBlock completionBlock)
    : QVLLibraryViewController(spanningInfo.driveManager, spanningInfo.drive,
                               std::move(completionBlock))
{
    m_isSpanning = spanningInfo.isDriveInTapeLibrary;
}

Error QVLLibraryViewController::cancelMoveToContinueSpanningErrorWithMessage(const QString& message)
{
    return {.domain = QVLErrorDomain,
            .code = static_cast<int>(QVLErrorCode::LibraryMoveCancelled),
            .description = tr("Cancelled Move Tape to Continue Spanning: %1").arg(message)};
}

bool QVLLibraryViewController::isBusy() const
{
    return m_request != Request::none || m_drive->active();
}

void QVLLibraryViewController::cancelSelect()
{
    if (isMoving() || !m_completionBlock)
        return;
    if (m_isSpanning && m_hasMovedToDrive)
        return m_completionBlock({});
    m_completionBlock(failure(cancelMoveToContinueSpanningErrorWithMessage({})));
}

QVLLibrarySlotItem* QVLLibraryViewController::itemAtAddress(int address) const
{
    for (const QVLLibraryCollectionView* view : collectionViews()) {
        for (QVLLibrarySlotItem* item : view->items()) {
            if (item->place().address == address)
                return item;
        }
    }
    return nullptr;
}

QSize QVLLibraryViewController::sizeHint() const
{
    return kPreferredSize;
}

void QVLLibraryViewController::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        readElementList();
}

// The look

void QVLLibraryViewController::layOut()
{
    setMinimumSize(kMinimumSize);
    m_titleLabel->setContentsMargins(kMargin, kBarMargin, kMargin, kBarMargin);
    m_titleLabel->setWordWrap(false);
    m_infoLabel->setWordWrap(false);

    auto* places = new QHBoxLayout;
    places->addWidget(new TapeSlotScrollView(m_tapeSlotCollectionView), 1);
    places->addWidget(makeRule(Qt::Vertical));
    places->addWidget(m_driveSlotsView, 0, Qt::AlignVCenter);

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(kMargin, kBarMargin, kMargin, kBarMargin);
    controls->setSpacing(10);
    controls->addWidget(m_readElementButton);
    controls->addWidget(m_progressIndicator);
    controls->addWidget(m_infoLabel, 1);
    controls->addWidget(m_closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_titleLabel);
    layout->addWidget(makeRule(Qt::Horizontal));
    layout->addLayout(places, 1);
    layout->addWidget(makeRule(Qt::Horizontal));
    layout->addLayout(controls);
}

QList<QVLLibraryCollectionView*> QVLLibraryViewController::collectionViews() const
{
    return {m_tapeSlotCollectionView, m_driveSlotsView->driveSlotsCollectionView()};
}

void QVLLibraryViewController::refresh()
{
    const bool busy = isBusy();
    if (busy)
        m_destinationsMenu->close();
    refreshSlots(busy);
    refreshDrive(busy);
    refreshControls(busy);
}

void QVLLibraryViewController::refreshSlots(bool busy)
{
    m_tapeSlotCollectionView->setBusy(busy);
    m_tapeSlotCollectionView->setPlaces(m_contents.gridItems());
    int position = 1;
    for (QVLLibrarySlotItem* item : m_tapeSlotCollectionView->items()) {
        const QString number = QString::number(position++).rightJustified(2, '0');
        item->slotLabel()->setText(item->place().isMailSlot() ? tr("Mail Slot") : number);
    }
}

void QVLLibraryViewController::refreshDrive(bool busy)
{
    m_driveSlotsView->setBusy(busy);
    m_driveSlotsView->setOccupied(m_contents.driveIsFull());
    QVLLibraryCollectionView* view = m_driveSlotsView->driveSlotsCollectionView();
    if (!m_contents.drive())
        return view->setPlaces({});

    view->setPlaces({*m_contents.drive()});
    const QString status = busy ? tr("Busy...") : stringForDriveState(QVTLTODriveState::Mounted);
    const bool isMounted = m_contents.driveIsFull() && m_drive->hasVolume();
    view->items().first()->slotLabel()->setText(isMounted ? status : QString());
}

void QVLLibraryViewController::refreshControls(bool busy)
{
    m_progressIndicator->setVisible(busy);
    m_progressIndicator->setAnimating(busy);
    const QString hint =
        m_isSpanning ? tr("Move the next tape to the Drive to continue spanning.") : QString();
    m_infoLabel->setText(busy ? tr("Busy...") : hint);
    m_readElementButton->setEnabled(!busy);
    m_closeButton->setEnabled(!busy);

    const bool cancels = m_isSpanning && (isMoving() || !m_contents.driveIsFull());
    m_closeButton->setText(cancels ? tr("Cancel") : m_isSpanning ? tr("Continue") : tr("Done"));
    // A sheet has one default button, which a hidden view must not take from the one that shows.
    m_closeButton->setDefault(!cancels && isVisible());
}

// The element list

void QVLLibraryViewController::readElementList()
{
    m_isListDue = true;
    readElementListIfDue();
}

void QVLLibraryViewController::readElementListIfDue()
{
    // The manager refuses a drive that is at work, such as one that threads the tape it was given.
    const bool isDriveFree = m_drive->canPerformSCSICommand() && !m_drive->isRunningCommand();
    if (m_isListDue && isVisible() && isDriveFree && m_request == Request::none) {
        m_isListDue = false;
        m_request = Request::list;
        m_driveManager.fetchLibraryElementListFromDrive(
            m_drive,
            bindToMain(this, std::bind_front(&QVLLibraryViewController::didReadElementList, this)));
    }
    refresh();
}

void QVLLibraryViewController::didReadElementList(const Result<SCSILibraryElementList>& elements)
{
    m_request = Request::none;
    if (elements)
        handleElementList(*elements);
    else if (elements.error() == driveBusyError())
        m_isListDue = true;
    else if (isVisible())
        errorPopUp(elements.error());
    readElementListIfDue();
}

void QVLLibraryViewController::handleElementList(const SCSILibraryElementList& elements)
{
    // Only the drive's own element has its cartridge's label.
    const auto driveElement = m_driveManager.driveLibraryElementFromArray(*m_drive, elements);
    if (driveElement)
        m_drive->updateLibraryVolumeTag(
            driveElement->value(kSCSILibraryElementVolumeTag).toString());
    m_drive->setNeedToCheckFreshTape(false);

    m_contents = LibraryContents(elements, driveElement);
    m_hasMovedToDrive = false;
    m_titleLabel->setText(tr("Library Manager - %1 slots").arg(m_contents.totalSlots()));

    // A drag that began before this list may hold a slot with another cartridge in it by now.
    const QByteArray dragToken = QUuid::createUuid().toByteArray();
    for (QVLLibraryCollectionView* view : collectionViews())
        view->setDragToken(dragToken);
}

// Moves

/// The keyboard's way to drag: a menu of the empty places.
void QVLLibraryViewController::offerDestinationsFor(const QVLLibrarySlotItem* source)
{
    const int from = source->place().address;
    const auto offer = [&](const LibraryPlace& place, const QString& name) {
        if (!place.isOccupied) {
            m_destinationsMenu->addAction(
                tr("Move to %1").arg(name), this,
                [this, from, to = place.address] { moveElement(from, to); });
        }
    };
    m_destinationsMenu->clear();
    if (m_contents.drive())
        offer(*m_contents.drive(), tr("Drive"));
    for (const QVLLibrarySlotItem* item : m_tapeSlotCollectionView->items())
        offer(item->place(), item->slotLabel()->text());
    if (!m_destinationsMenu->isEmpty())
        m_destinationsMenu->popup(source->mapToGlobal(source->rect().center()));
}

void QVLLibraryViewController::moveElement(int from, int to)
{
    if (const auto refusal = m_contents.refusalOfMove(from, to, m_drive->hasVolume()))
        return errorPopUp(*refusal);

    sendLogMessage(QString("Move tape from %1 to %2 in Library...")
                       .arg(QString::number(from), QString::number(to)));
    const auto didMove = [this, contentsBefore = m_contents](const Result<void>& result) {
        didMoveElement(result, contentsBefore);
    };
    m_request = Request::move;
    m_hasMovedToDrive = m_contents.isDriveAddress(to);
    m_contents.moveCartridge(from, to);
    m_driveManager.moveLibraryElementOnDrive(m_drive, from, to, bindToMain(this, didMove));
    refresh();
}

void QVLLibraryViewController::didMoveElement(const Result<void>& result,
                                              const LibraryContents& contentsBefore)
{
    m_request = Request::none;
    if (!result) {
        m_contents = contentsBefore;
        m_hasMovedToDrive = false;
        errorPopUp(result.error());
    }
    // The host comes first: once it has hidden the view, no reading keeps the drive from mounting.
    if (m_isSpanning && m_completionBlock)
        m_completionBlock(result);
    readElementList();
}

void QVLLibraryViewController::errorPopUp(const Error& error)
{
    const QString detail = error.reason.isEmpty() ? error.suggestion : error.reason;
    sendLogMessage(QString("Library Error: %1 : %2").arg(error.description, detail));
    const Alert alert{.messageText = error.description,
                      .informativeText = detail,
                      .style = Alert::Style::critical};
    // Later, because a refusal comes while the drag still holds the pointer.
    bindToMain(this, [this, alert] { showAlert(this, alert); })();
}

} // namespace orvane
