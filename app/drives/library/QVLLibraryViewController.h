#pragma once

#include "app/drives/library/LibraryContents.h"

#include <QWidget>

#include <memory>

class QLabel;
class QMenu;
class QPushButton;

namespace orvane {

class BusySpinner;
class QVLLibraryCollectionView;
class QVLLibraryDriveSlotsViewController;
class QVLLibrarySlotItem;
class QVTLTODrive;
class QVTLTODriveManager;
struct SpanningInfo;

/// The tape library around one drive: a grid of slots beside the drive, between which cartridges
/// are dragged. It reads the library whenever it is shown, as soon as the drive is idle.
///
/// It belongs to the sheet that shows it, on the main thread. The drive manager must outlive it.
class QVLLibraryViewController : public QWidget {
    Q_OBJECT

public:
    /// Runs on the main thread when the close button is pressed, with error 20024 unless the next
    /// tape has just been moved to the drive; while spanning also after every move, with its
    /// result. It may hide the view. Ending the sheet is up to the host.
    using CompletionBlock = Completion<>;

    QVLLibraryViewController(QVTLTODriveManager& driveManager, std::shared_ptr<QVTLTODrive> drive,
                             CompletionBlock completionBlock);
    /// The prompt for the next tape of an archive.
    QVLLibraryViewController(const SpanningInfo& spanningInfo, CompletionBlock completionBlock);

    static Error cancelMoveToContinueSpanningErrorWithMessage(const QString& message);

    /// While the robot moves a cartridge, the host must ignore Esc and its close box.
    bool isMoving() const { return m_request == Request::move; }
    /// The view is locked, because the drive or the robot is at work.
    bool isBusy() const;

    /// What the close button does. Nothing happens while a cartridge is moving.
    void cancelSelect();

    /// The item that shows the element with this address, or null.
    QVLLibrarySlotItem* itemAtAddress(int address) const;

    /// Room for six columns.
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Request { none, list, move };

    void layOut();
    QList<QVLLibraryCollectionView*> collectionViews() const;

    void refresh();
    void refreshSlots(bool busy);
    void refreshDrive(bool busy);
    void refreshControls(bool busy);

    void readElementList();
    void readElementListIfDue();
    void didReadElementList(const Result<SCSILibraryElementList>& elements);
    void handleElementList(const SCSILibraryElementList& elements);

    void offerDestinationsFor(const QVLLibrarySlotItem* source);
    void moveElement(int from, int to);
    void didMoveElement(const Result<void>& result, const LibraryContents& contentsBefore);
    void errorPopUp(const Error& error);

    QVTLTODriveManager& m_driveManager;
    const std::shared_ptr<QVTLTODrive> m_drive;
    const CompletionBlock m_completionBlock;
    bool m_isSpanning = false;

    LibraryContents m_contents;
    Request m_request = Request::none;
    bool m_isListDue = false;
    bool m_hasMovedToDrive = false;

    QLabel* m_titleLabel;
    QVLLibraryCollectionView* m_tapeSlotCollectionView;
    QVLLibraryDriveSlotsViewController* m_driveSlotsView;
    QPushButton* m_readElementButton;
    BusySpinner* m_progressIndicator;
    QLabel* m_infoLabel;
    QPushButton* m_closeButton;
    QMenu* m_destinationsMenu;
};

} // namespace orvane
