#pragma once

#include "platform/ScsiTransport.h"

#include <QVariantMap>

namespace orvane {

enum class MAMServiceAction {
    AttributeValues = 0,
    AttributeList = 1,
    LogicalVolumeList = 2,
    PartitionList = 3,
    SupportedAttributes = 5,
};

/// Reads the cartridge's memory. Attributes come under numberKey(identifier), as values or, for the
/// lists of attributes, as `true`; the other lists give "first" and "count". A command that fails
/// gives only the entry "Log Sense Error"; an answer that makes no sense gives an error.
Result<QVariantMap>
SCSILibSendReadAttributesCommand(ScsiTransport& device,
                                 MAMServiceAction action = MAMServiceAction::AttributeValues,
                                 int partition = 0, bool cache = false);

} // namespace orvane
