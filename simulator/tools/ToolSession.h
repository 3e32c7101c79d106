#pragma once

#include "simulator/model/ControlConnection.h"
#include "simulator/model/MediumControls.h"
#include "simulator/model/ToolGrant.h"

namespace orvane::sim {

using Arguments = std::vector<std::string>;

QStringList toTexts(const Arguments& arguments);

/// One run of an LTFS tool: its connection to the simulator, and with it its hold on a drive.
class ToolSession {
public:
    /// The simulator is the one that `device` belongs to, or else the one in ORVANE_SYSROOT.
    /// Without a simulator the tool finds no drives.
    ToolSession(Tool tool, const Arguments& arguments,
                const std::optional<std::string>& device = {});

    /// Acts out the fault that is set for this run. Gives the status if the tool is to exit now.
    std::optional<int> playFault();

    /// These two print why when the answer is no.
    bool opensDrive() const;
    bool loadsCartridge() const;

    const ToolGrant& grant() const { return m_grant; }
    const CartridgeDescription& cartridge() const { return m_grant.cartridge.value(); }
    std::filesystem::path cartridgeFolder() const
    {
        return m_folder.cartridge(cartridge().barcode);
    }
    MediumControls& controls() const { return *m_controls; }
    bool hasLostDrive() const { return m_controls->ticket != m_grant.ticket; }

    /// Tells the simulator what the tool has done. False when it refuses or has gone.
    bool report(const QString& event, const QVariantMap& details = {});

    /// Has input only when the simulator has gone.
    int descriptor() const { return m_connection->descriptor(); }

    /// Returns false, early, when the simulator has gone.
    bool sleep(std::chrono::milliseconds time) const;

private:
    LibraryFolder m_folder;
    std::optional<ControlConnection> m_connection;
    ToolGrant m_grant;
    std::shared_ptr<MediumControls> m_controls;
};

/// A drive as the device list shows it, with the fields of its INQUIRY data padded as they are
/// there.
std::string deviceListLine(const ListedDrive& listed);

/// The frame of each tool's main(): it answers --version, and turns what is thrown into a message.
int runTool(int argc, char** argv, int failureStatus, int (*tool)(const Arguments&));

} // namespace orvane::sim
