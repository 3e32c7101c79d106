#include "app/shell/logs/QVLLogWindowController.h"

#include "app/shell/logs/QVLOutlineViewController.h"
#include "app/shell/logs/QVLSplitViewController.h"
#include "app/shell/logs/QVLSplitViewModel.h"

#include <QKeyEvent>

namespace orvane {

QVLLogWindowController::QVLLogWindowController(const QString& title)
    : QVLWindowController(title)
    , m_logSplitViewModel(std::make_unique<QVLSplitViewModel>())
    , m_logSplitViewController(std::make_unique<QVLSplitViewController>(*m_logSplitViewModel))
{
    setContentView(m_logSplitViewController.get());
    setMinimumSize(560, 320);
    resize(1140, 640);
}

QVLLogWindowController::~QVLLogWindowController() = default;

void QVLLogWindowController::keyPressEvent(QKeyEvent* event)
{
    if (m_logSplitViewController->outlineViewController().commandModifierKeyPressed(*event))
        event->accept();
    else
        QVLWindowController::keyPressEvent(event);
}

} // namespace orvane
