#include "app/drives/library/QVLLibraryWindowController.h"

#include "app/drives/library/QVLLibraryViewController.h"

#include <QBoxLayout>

namespace orvane {

QVLLibraryWindowController::QVLLibraryWindowController(QVTLTODriveManager& driveManager,
                                                       std::shared_ptr<QVTLTODrive> drive)
    : m_libraryViewController(new QVLLibraryViewController(
        driveManager, std::move(drive), [this](const Result<void>&) { endSheet(Rejected); }))
{
    setObjectName("libraryWindow");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_libraryViewController);
    resize(sizeHint());
}

void QVLLibraryWindowController::cancel()
{
    m_libraryViewController->cancelSelect();
}

} // namespace orvane
