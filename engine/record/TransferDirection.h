#pragma once

#include "engine/record/QVLTransferState.h"
#include "engine/record/TransferErrors.h"

#include <cstdint>

namespace orvane {

/// What one end of a transfer is.
enum class Medium : std::uint8_t { disk, tape };

/// Which medium each end of a transfer is on: an archive goes from a disk to the tape, a retrieve
/// from the tape to a disk. Whatever else tells the two apart follows from the end that is asked
/// about, so this is the one place that reads the transfer's type for it. A plain value.
struct TransferDirection {
    Medium source = Medium::disk;
    Medium destination = Medium::tape;

    static constexpr TransferDirection of(QVLTransferType type)
    {
        if (type == QVLTransferType::Archive)
            return {Medium::disk, Medium::tape};
        return {Medium::tape, Medium::disk};
    }
};

constexpr ErrorOrigin originOf(Medium medium)
{
    return medium == Medium::tape ? ErrorOrigin::Tape : ErrorOrigin::Disk;
}

} // namespace orvane
