#pragma once

#include "platform/ScsiTransport.h"

#include <QVariantMap>

namespace orvane {

inline constexpr int kLogPageDeviceStatus = 0x11;
inline constexpr int kLogPageDeviceStatistics = 0x14;
inline constexpr int kLogPageVolumeStatistics = 0x17;
inline constexpr int kLogPageErrorCounters = 0x3E;

/// In the device statistics.
inline constexpr int kLogParameterDriveSerialNumber = 0x41;

/// The page control that asks for the current cumulative values.
inline constexpr int kLogPageCurrentValues = 1;

/// The parameters of a log page under numberKey(code): bytes or texts, and numbers for the error
/// counters. A command that fails gives only the entry "Log Sense Error"; an answer that makes no
/// sense gives an error.
Result<QVariantMap> SCSILibSendReadLogSenseCommand(ScsiTransport& device, int page, int subpage = 0,
                                                   int pageControl = kLogPageCurrentValues);

} // namespace orvane
