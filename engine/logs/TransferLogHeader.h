#pragma once

#include "engine/record/QVLTransferState.h"

#include <QString>

namespace orvane {

class QVITransferInfo;

/// The column at which the values of a transfer log begin.
inline constexpr int kLogKeyWidth = 25;

/// All that a transfer log says before it lists the items.
QString transferLogHeader(const QVITransferInfo& record);

/// The header's last lines: the state and, when there is one, its reason.
QString transferLogStatus(QVLTransferState state, const QString& reason);

} // namespace orvane
