#pragma once

#include "engine/steps/DriveOperation.h"

namespace orvane {

/// The step for what an archive keeps in the cartridge's memory. That is nothing: LTFS writes the
/// dates there itself, so no chain has this step.
class QVLUpdateMAMOperation : public DriveOperation {
public:
    using DriveOperation::DriveOperation;

protected:
    void main() override {}
};

} // namespace orvane
