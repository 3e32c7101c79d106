#pragma once

#include "platform/ScsiTransport.h"

#include <QVariant>

#include <map>

namespace orvane {

/// Writes a text at its attribute's length: as UTF-8, cut between characters, padded with zeros.
/// A binary attribute is written as zeros.
Result<void> SCSILibSendWriteAttributeCommand(ScsiTransport& device, int identifier,
                                              const QString& text);

/// Writes the part of a calibration block that a cartridge holds.
Result<void> SCSILibSendWriteAttributeCommandClarivo(ScsiTransport& device, int identifier,
                                                     const QByteArray& block);

/// Writes texts (in the encoding that the last cartridge named), bytes and numbers in one command.
Result<void> WriteMAMAttributes(ScsiTransport& device, const std::map<int, QVariant>& attributes,
                                int partition, bool writeThrough);

} // namespace orvane
