#pragma once

#include "app/shell/connect/PassingIndication.h"

#include <optional>

namespace orvane {

class ConnectCommunications;

/// The state and the commands of the Connect pane, which owns it, on the main thread. Making it
/// registers this computer if Connect is on, as it is until someone switches it off.
class ConnectPaneModel : public QObject {
    Q_OBJECT

public:
    explicit ConnectPaneModel(ConnectCommunications& communications);

    bool isOn() const;
    void toggleConnect(bool isOn);

    QString connectionName() const;
    /// Tells the service, also when the name is the same. An empty name stands for the host name.
    void setConnectionName(const QString& name);

    /// Nothing while Connect is off, and until the service has delivered one.
    std::optional<QString> pincode() const;

    void copyPincodeToClipboard();
    bool isCopyingToClipboard() const { return m_copying.isOn(); }

    /// While the indication is on, this only extends it.
    void revokePincode();
    bool isRevokingPincode() const { return m_revoking.isOn(); }
    /// Devices that were paired before the last revoking may still have access.
    bool hasRevokingFailed() const { return m_hasRevokingFailed; }

signals:
    void stateChanged();
    void connectionNameChanged();

private:
    void settingChanged(const QString& key);
    void setRevokingFailed(bool hasFailed);

    ConnectCommunications& m_communications;
    PassingIndication m_copying{[this] { emit stateChanged(); }};
    PassingIndication m_revoking{[this] { emit stateChanged(); }};
    bool m_hasRevokingFailed = false;
};

} // namespace orvane
