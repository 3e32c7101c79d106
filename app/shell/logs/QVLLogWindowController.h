#pragma once

#include "app/base/QVLWindowController.h"

#include <memory>

namespace orvane {

class QVLSplitViewController;
class QVLSplitViewModel;

/// The window in which the transfer logs are browsed. The application delegate keeps it for the
/// whole run.
class QVLLogWindowController : public QVLWindowController {
    Q_OBJECT

public:
    explicit QVLLogWindowController(const QString& title);
    ~QVLLogWindowController() override;

protected:
    /// The key that trashes logs is taken here, so that it cannot act from another window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<QVLSplitViewModel> m_logSplitViewModel;
    std::unique_ptr<QVLSplitViewController> m_logSplitViewController;
};

} // namespace orvane
