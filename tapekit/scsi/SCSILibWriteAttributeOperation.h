#pragma once

#include "tapekit/scsi/MAMAttributeType.h"
#include "tapekit/scsi/SCSILibOperation.h"

#include <optional>

namespace orvane {

/// Writes a text, or a saved Clarivo calibration, into the memory of the cartridge in a drive.
class SCSILibWriteAttributeOperation final : public SCSILibOperation {
public:
    SCSILibWriteAttributeOperation(SCSIHandle handle, MAMAttributeType type, QString value,
                                   Completion<> completion);

    /// The identifier of the one attribute that a type writes, if there is such a one.
    static std::optional<int> opCodeForMAMAttributeType(MAMAttributeType type);
    static QString nameForMAMAttributeType(MAMAttributeType type);

    void main() override;

private:
    using Write = std::function<Result<void>(ScsiTransport&)>;

    Result<void> writeText() const;
    Result<void> writeCalibration() const;
    Result<void> attemptMAMWriteRepeatedly(const Write& write) const;

    MAMAttributeType m_type;
    QString m_value;
    Completion<> m_completion;
};

} // namespace orvane
