#pragma once

#include <QJsonObject>

namespace orvane {

/// Which live figures of a transfer the service's viewers show.
struct Options {
    bool showProgressNumbers = false;
    bool showTransferSpeeds = false;

    QJsonObject toJSON() const
    {
        return {
            {"show_progress_numbers", showProgressNumbers},
            {"show_transfer_speeds", showTransferSpeeds},
        };
    }
};

} // namespace orvane
