#pragma once

#include <QString>

namespace orvane {

/// What the rest of the application wants to know about the LTFS in use. Any thread may ask.
///
/// The main thread never waits for the tool: it gets the last answer, which the preflight checks
/// have fetched. Before there is one it gets "-" and false, and the tool is asked meanwhile.
class LTFSInfo {
public:
    LTFSInfo() = delete;

    /// "LTFS 2.4.8.4", or "IBM 2.4.5.0" for a vendor's build; "-" when none runs.
    static QString prettyLTFSVersion();
    static bool isVendorHP();
};

} // namespace orvane
