#include "app/shell/console/QVLConsoleWindowController.h"

#include "app/shell/console/QVLConsoleViewController.h"
#include "app/shell/console/QVLConsoleViewModel.h"

namespace orvane {

QVLConsoleWindowController::QVLConsoleWindowController(const QString& title)
    : QVLWindowController(title)
    , m_consoleViewModel(std::make_unique<QVLConsoleViewModel>())
    , m_consoleViewController(std::make_unique<QVLConsoleViewController>(*m_consoleViewModel))
{
    setContentView(m_consoleViewController.get());
    setMinimumSize(480, 280);
    resize(900, 540);
}

QVLConsoleWindowController::~QVLConsoleWindowController() = default;

void QVLConsoleWindowController::tearDown()
{
    m_consoleViewModel->tearDown();
}

bool QVLConsoleWindowController::saveConsoleHistory()
{
    return m_consoleViewModel->saveContent();
}

void QVLConsoleWindowController::shareConsoleHistory()
{
    m_consoleViewModel->shareConsoleHistory();
}

void QVLConsoleWindowController::shareSystemInformation(std::function<void(bool)> completion)
{
    m_consoleViewModel->shareSystemInformation(std::move(completion));
}

std::string QVLConsoleWindowController::consoleFilePath() const
{
    return QVLConsoleViewModel::consoleFilePath();
}

} // namespace orvane
