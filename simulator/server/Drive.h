#pragma once

#include "simulator/server/Cartridge.h"

namespace orvane::sim {

/// One tape drive of a Library: its loader, and its answers to SCSI commands.
class Drive {
public:
    explicit Drive(const DriveDescription& description);

    Identity identity() const;
    ScsiAnswer execute(const ScsiCommand& command);

    Cartridge* cartridge() const { return m_cartridge; }
    bool isLoaded() const { return m_state == State::Loaded; }

    void accept(Cartridge& cartridge); ///< It is loading for the next few polls.
    void release();
    void eject();

    /// Loads the cartridge and takes the unit attention, as a tool does before its work.
    void becomeReady();

    void setErrorCounter(int parameter, quint64 value, int width);

private:
    enum class State { Empty, Ejected, Loading, Loaded };

    ScsiAnswer testUnitReady();
    ScsiAnswer loadUnload(const ScsiCommand& command);
    ScsiAnswer logSense(const ScsiCommand& command) const;
    ScsiAnswer accessMemory(const ScsiCommand& command);
    std::optional<QByteArray> logParameters(int page) const;
    QByteArray volumeStatistics() const;
    QByteArray deviceStatus() const;
    void finishLoading();

    DriveDescription m_description;
    Cartridge* m_cartridge = nullptr;
    State m_state = State::Empty;
    int m_pollsUntilLoaded = 0;
    bool m_unitAttention = false;
    std::map<int, QByteArray> m_errorCounters;
};

} // namespace orvane::sim
