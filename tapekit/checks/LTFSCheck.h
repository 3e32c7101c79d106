#pragma once

#include "tapekit/checks/Advice.h"
#include "tapekit/checks/HardwareInfo.h"
#include "tapekit/checks/SystemFacts.h"
#include "tapekit/checks/Versions.h"

namespace orvane {

enum class LTFSError {
    notFound,
    versionInvalid,
    incompatibleICU,
    ltfsNotCompatibleWithLTOHardware,
    icuNotFound,
    mixedVendors,
    unsupportedVendor,
    unknownLTOVendor,
};

QString errorDescription(LTFSError error);

using LTFSResult = ComponentResult<LTFSError>;

/// Finds out whether the LTFS tools are there and start; for a vendor's build, also whether it is
/// current and suits the drives. It keeps no state; copies may go to any thread.
class LTFSCheck {
public:
    explicit LTFSCheck(SystemFactsPtr facts);

    /// It may wait for the ltfs tool, so it is not for the main thread.
    LTFSResult performLTFSCheck(const Versions& versions, const HardwareList& drives) const;

private:
    void logLTFSChoice() const;
    std::optional<Version> installedLTFSVersion() const;
    Advice installationAdvice(LTFSSearch search) const;

    LTFSResult checkOwnLTFS() const;
    LTFSResult checkVendorLTFS(const Versions& versions, const HardwareList& drives) const;
    LTFSResult checkSupportedLTFS(const FrameworkInfo& installed, const Versions& versions,
                                  const HardwareList& drives) const;
    std::optional<LTFSResult> findICUProblem(Vendor vendor, const Versions& versions) const;
    LTFSResult vendorLTFSMissing(const Versions& versions, const HardwareList& drives) const;
    LTFSResult toolsMissing(LTFSSearch search) const;

    SystemFactsPtr m_facts;
};

} // namespace orvane
