#include "app/flows/browser/QVLBrowserWindowController.h"

#include "app/flows/browser/QVLBrowserViewController.h"
#include "app/widgets/Keyboard.h"
#include "tapekit/drives/QVTLTODrive.h"

#include <QBoxLayout>
#include <QPushButton>

namespace orvane {

namespace {
constexpr QSize kSheetSize(600, 400);
constexpr QSize kSmallestSize(440, 280);
} // namespace

QVLBrowserWindowController::QVLBrowserWindowController(QVLBrowserType type,
                                                       const std::shared_ptr<QVTLTODrive>& drive,
                                                       std::function<void(int)> completionBlock)
    : m_browserViewController(new QVLBrowserViewController(
        std::make_unique<QVLBrowserViewModel>(type, drive, std::move(completionBlock))))
{
    setObjectName("browserSheet");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_browserViewController);
    setMinimumSize(kSmallestSize);
    resize(kSheetSize);
    m_browserViewController->selectButton()->setDefault(true);
    m_browserViewController->setFocus();

    connect(m_browserViewController, &QVLBrowserViewController::endRequested, this,
            &Sheet::endSheet);
    // However the sheet ends, the quit included.
    connect(this, &QDialog::finished, m_browserViewController, &QVLBrowserViewController::finish);
    connect(drive.get(), &QVTLTODrive::volumeChanged, this, [this, drive = drive.get()] {
        if (!drive->hasVolume())
            cancel();
    });
}

void QVLBrowserWindowController::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace && isCommandKeyMask(*event))
        m_browserViewController->removeSelection();
    else
        Sheet::keyPressEvent(event);
}

} // namespace orvane
