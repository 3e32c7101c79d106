#pragma once

#include "app/base/QVLWindowController.h"

#include <functional>
#include <memory>

namespace orvane {

class QVLConsoleViewModel;

/// The console window. It owns the console's model for the whole run, so lines gather while it is
/// closed. tearDown() and saveConsoleHistory() write files and are for other threads.
class QVLConsoleWindowController : public QVLWindowController {
    Q_OBJECT

public:
    explicit QVLConsoleWindowController(const QString& title);
    ~QVLConsoleWindowController() override;

    void tearDown();
    bool saveConsoleHistory();
    void shareConsoleHistory();
    void shareSystemInformation(std::function<void(bool succeeded)> completion);
    std::string consoleFilePath() const;

private:
    std::unique_ptr<QVLConsoleViewModel> m_consoleViewModel;
    std::unique_ptr<QWidget> m_consoleViewController;
};

} // namespace orvane
