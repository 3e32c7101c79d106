#pragma once

#include "engine/steps/DriveOperation.h"

namespace orvane {

/// Scores a Clarivo cartridge for the log, once the transfer has unmounted it.
class QVLClarivoAnalysisOperation : public DriveOperation {
public:
    using DriveOperation::DriveOperation;

protected:
    void main() override;

private:
    void analyzeClarivoAndGetResults();
};

} // namespace orvane
