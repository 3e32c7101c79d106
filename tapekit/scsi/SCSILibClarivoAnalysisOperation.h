#pragma once

#include "tapekit/scsi/SCSILibOperation.h"

#include <QVariantMap>

namespace orvane {

/// Scores the cartridge in a drive: the drive's error counters against the calibration that was
/// saved for the cartridge. Without either there is an error and no score.
class SCSILibClarivoAnalysisOperation final : public SCSILibOperation {
public:
    SCSILibClarivoAnalysisOperation(SCSIHandle handle, QString volumeSerialNumber,
                                    Completion<QVariantMap> received);

    void main() override;

private:
    Result<QVariantMap> analyse() const;
    Result<QVariantMap> fetchLogSensePage3EAttributeInfo() const;

    QString m_volumeSerialNumber;
    Completion<QVariantMap> m_received;
};

} // namespace orvane
