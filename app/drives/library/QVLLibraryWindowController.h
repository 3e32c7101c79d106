#pragma once

#include "app/base/Sheet.h"

#include <memory>

namespace orvane {

class QVLLibraryViewController;
class QVTLTODrive;
class QVTLTODriveManager;

/// The sheet that shows the library of one drive. Each opening makes a new one; it ends with 0.
class QVLLibraryWindowController : public Sheet {
    Q_OBJECT

public:
    QVLLibraryWindowController(QVTLTODriveManager& driveManager,
                               std::shared_ptr<QVTLTODrive> drive);

protected:
    void cancel() override;

private:
    QVLLibraryViewController* m_libraryViewController;
};

} // namespace orvane
