#pragma once

#include "tapekit/checks/SystemFacts.h"

namespace orvane {

enum class IcuError { notFound, versionInvalid };

QString errorDescription(IcuError error);

/// Tells which ICU the vendor's LTFS gets. It may block.
class IcuCheck {
public:
    explicit IcuCheck(SystemFactsPtr facts);

    std::optional<Version> installedICUVersion(const Version& required) const;

private:
    SystemFactsPtr m_facts;
};

} // namespace orvane
