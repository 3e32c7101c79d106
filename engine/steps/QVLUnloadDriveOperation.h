#pragma once

#include "engine/steps/DriveOperation.h"

namespace orvane {

/// Ejects the tape that the transfer has unmounted, or puts it back into its library. A failure is
/// only logged.
class QVLUnloadDriveOperation : public DriveOperation {
public:
    using DriveOperation::DriveOperation;

protected:
    void main() override;

private:
    void unloadDrive() const;
    void moveDrive() const;
};

} // namespace orvane
