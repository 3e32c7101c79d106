#pragma once

#include "tests/support/TemporaryFolder.h"

#include <QByteArray>

#include <vector>

namespace orvane::test {

/// Puts an xdg-open and an xdg-email in front of PATH that only note how they were called.
class DesktopSpy {
public:
    enum class Tools {
        working,
        failing, ///< They say that nothing can open the item, and end with status 3.
        missing, ///< PATH holds nothing else.
    };

    explicit DesktopSpy(Tools tools = Tools::working);
    ~DesktopSpy();

    /// The paths and addresses opened so far. Without a bus, revealing an item opens its folder.
    std::vector<std::string> opened() const;

    /// The arguments of the mail drafts so far.
    std::vector<std::string> mailArguments() const;

private:
    std::vector<std::string> argumentsOf(const std::string& tool) const;

    TemporaryFolder m_tools;
    QByteArray m_earlierPath = qgetenv("PATH");
};

} // namespace orvane::test
