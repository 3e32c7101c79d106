#pragma once

#include "tapekit/checks/FuseCheck.h"
#include "tapekit/checks/LTFSCheck.h"
#include "tapekit/checks/LTOHardwareCheck.h"

// How the results of the checks read on the preflight screen.

namespace orvane {

struct RowResult {
    CheckState state = CheckState::initial;
    QString text;
    std::optional<DownloadInfo> remedy;
};

RowResult rowFor(const HardwareResult& result);
RowResult rowFor(const FuseResult& result);
RowResult rowFor(const LTFSResult& result);

} // namespace orvane
