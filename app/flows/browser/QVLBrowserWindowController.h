#pragma once

#include "app/base/QVLBrowserType.h"
#include "app/base/Sheet.h"

#include <memory>

namespace orvane {

class QVLBrowserViewController;
class QVTLTODrive;

/// The sheet that shows the tape in a drive, to tick what is to be retrieved or to pick the folder
/// to archive into. The outcome is left in the drive's tree, where a QVLDriveFolder finds it.
///
///     (new QVLBrowserWindowController(type, drive, completion))->beginSheet(view);
class QVLBrowserWindowController : public Sheet {
    Q_OBJECT

public:
    /// `completionBlock` is told kBrowserConfirmed, or kBrowserCancelled when a cancel had to
    /// restore the selection. The sheet cancels itself when the tape is unmounted.
    QVLBrowserWindowController(QVLBrowserType type, const std::shared_ptr<QVTLTODrive>& drive,
                               std::function<void(int)> completionBlock);

protected:
    int cancelCode() const override { return kBrowserCancelled; }
    void keyPressEvent(QKeyEvent* event) override;

private:
    QVLBrowserViewController* m_browserViewController;
};

} // namespace orvane
