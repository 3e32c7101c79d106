#include "app/shell/connect/ConnectPaneModel.h"

#include "Connect/Interface/ConnectControllerBridge.h"
#include "app/shell/connect/ConnectCommunications.h"
#include "engine/record/TransferSession.h"
#include "platform/Host.h"
#include "platform/UserDefaults.h"

#include <QClipboard>
#include <QGuiApplication>

namespace orvane {

ConnectPaneModel::ConnectPaneModel(ConnectCommunications& communications)
    : m_communications(communications)
{
    UserDefaults& defaults = UserDefaults::standard();
    if (connectionName().isEmpty())
        defaults.setValue(QVIDefaultsConnectConnectionName, host::hostName());
    if (!defaults.isStored(QVIDefaultsConnectNotifications))
        defaults.setValue(QVIDefaultsConnectNotifications, true);
    if (isOn())
        communications.resetConnectSession();

    connect(&defaults, &UserDefaults::changed, this, &ConnectPaneModel::settingChanged);
    connect(&communications.controller(), &ConnectControllerBridge::pincodeChanged, this,
            &ConnectPaneModel::stateChanged);
}

bool ConnectPaneModel::isOn() const
{
    return UserDefaults::standard().boolForKey(QVIDefaultsConnectNotifications);
}

void ConnectPaneModel::toggleConnect(bool isOn)
{
    UserDefaults::standard().setValue(QVIDefaultsConnectNotifications, isOn);
}

QString ConnectPaneModel::connectionName() const
{
    return UserDefaults::standard().stringForKey(QVIDefaultsConnectConnectionName);
}

void ConnectPaneModel::setConnectionName(const QString& name)
{
    UserDefaults::standard().setValue(QVIDefaultsConnectConnectionName,
                                      name.isEmpty() ? host::hostName() : name);
    if (isOn())
        m_communications.controller().updateConnectionName(connectionName());
    emit connectionNameChanged();
}

std::optional<QString> ConnectPaneModel::pincode() const
{
    return isOn() ? m_communications.controller().pincode() : std::nullopt;
}

void ConnectPaneModel::copyPincodeToClipboard()
{
    const auto code = pincode();
    if (!code)
        return;
    QGuiApplication::clipboard()->setText(*code);
    m_copying.raise();
}

void ConnectPaneModel::revokePincode()
{
    if (!isRevokingPincode()) {
        setRevokingFailed(false);
        m_communications.controller().revokeAllConnections(
            bindToMain(this, [this](const std::optional<Error>& error) {
                setRevokingFailed(error.has_value());
            }));
    }
    m_revoking.raise();
}

void ConnectPaneModel::settingChanged(const QString& key)
{
    if (key != QVIDefaultsConnectNotifications)
        return;
    if (isOn())
        m_communications.resetConnectSession();
    else
        m_communications.endConnectSession();
    setRevokingFailed(false);
}

void ConnectPaneModel::setRevokingFailed(bool hasFailed)
{
    m_hasRevokingFailed = hasFailed;
    emit stateChanged();
}

} // namespace orvane
