#pragma once

#include "engine/steps/QVLOperation.h"

namespace orvane {

class QVTLTODriveManager;

/// A step that works on the drive rather than on files. It blocks its thread meanwhile.
class DriveOperation : public QVLOperation {
public:
    DriveOperation(QVITransferInfo& transferInfo, OperationCallbacks callbacks,
                   QVTLTODriveManager& driveManager)
        : QVLOperation(transferInfo, std::move(callbacks))
        , m_driveManager(driveManager)
    {}

protected:
    QVTLTODriveManager& driveManager() const { return m_driveManager; }
    const std::shared_ptr<QVTLTODrive>& drive() const { return transferInfo().drive(); }
    /// Sends a line to the console under the step's name.
    void log(const QString& line) const { sendLogMessage(line, logName()); }

private:
    QVTLTODriveManager& m_driveManager;
};

} // namespace orvane
