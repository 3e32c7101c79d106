#pragma once

#include "app/widgets/QVIProgressIndicator.h"
#include "engine/record/QVLTransferState.h"

namespace orvane {

/// How the row of a transfer looks in one state.
struct TransferRowState {
    QVLTransferState state;
    const char* text;
    /// For when there is a detail, which takes the place of its %1; null when none is shown.
    const char* textWithDetail;
    QVIProgressIndicator::Theme theme;
    bool showsLogButton;
    bool enablesCancelButton;

    QString line(const QString& detail) const;
};

const TransferRowState& transferRowState(QVLTransferState state);

} // namespace orvane
