#include "Connect/Preferences/ConnectPreferencesModel.h"

#include "platform/Queues.h"
#include "platform/UserDefaults.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QSysInfo>

namespace orvane {
namespace {

constexpr auto kEnabledKey = ConnectController::enableConnectPreferencesKey;
constexpr auto kNameKey = ConnectController::computerNamePreferencesKey;
constexpr auto kCopiedMarkTime = 2s;

QString storedComputerName()
{
    UserDefaults& defaults = UserDefaults::standard();
    if (!defaults.isStored(kNameKey))
        defaults.setValue(kNameKey, QSysInfo::machineHostName());
    return defaults.stringForKey(kNameKey);
}

} // namespace

ConnectPreferencesModel::ConnectPreferencesModel(
    QString serial, std::shared_ptr<ConnectController> connectController)
    : m_connectController(std::move(connectController))
    , m_serial(std::move(serial))
    , m_computerName(storedComputerName())
    , m_isConnectEnabled(UserDefaults::standard().boolForKey(kEnabledKey))
{
    watchForPincodeChanges();
}

bool ConnectPreferencesModel::isServiceConfigured()
{
    return !ConnectController::apiBaseDomain().isEmpty();
}

void ConnectPreferencesModel::setSerial(const QString& serial)
{
    publish(m_serial, serial, &ConnectPreferencesModel::serialChanged);
}

void ConnectPreferencesModel::setComputerName(const QString& name)
{
    publish(m_computerName, name, &ConnectPreferencesModel::computerNameChanged);
}

void ConnectPreferencesModel::setShowErrorAlert(bool isShown)
{
    publish(m_showErrorAlert, isShown, &ConnectPreferencesModel::showErrorAlertChanged);
}

void ConnectPreferencesModel::toggleConnectEnabled(bool isEnabled)
{
    publish(m_isConnectEnabled, isEnabled, &ConnectPreferencesModel::isConnectEnabledChanged);
    UserDefaults::standard().setValue(kEnabledKey, isEnabled);
    const auto report = bindToMain(this, [this](const auto& result) { showFailure(result); });
    if (isEnabled)
        return m_connectController->resetClient(m_computerName, m_serial, report);
    setConnectCode({});
    m_connectController->deleteClient(report);
}

void ConnectPreferencesModel::updateComputerName()
{
    const QString name = m_computerName.isEmpty() ? QSysInfo::machineHostName() : m_computerName;
    UserDefaults::standard().setValue(kNameKey, name);
    m_connectController->updateClient(name);
    setComputerName(name);
}

void ConnectPreferencesModel::revokeAccess()
{
    setConnectCode({});
    m_connectController->revokeAllConnections(bindToMain(this, [this](const auto& result) {
        showCurrentCode(); // After a failure the old code may still be valid.
        showFailure(result);
    }));
}

void ConnectPreferencesModel::copyConnectCodeToPasteboard()
{
    if (m_connectCode.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(m_connectCode);
    setCopied(true);
    m_copiedResets.push_back(runOnMainAfter(kCopiedMarkTime, [this] {
        setCopied(false);
        m_copiedResets.pop_front();
    }));
}

void ConnectPreferencesModel::openSupportURL()
{
    open(m_connectController->supportURL(), tr("No documentation address is configured."));
}

void ConnectPreferencesModel::openVarneConnectURL()
{
    open(ConnectController::apiBaseDomain(), tr("No connect service is configured."));
}

template <typename T>
void ConnectPreferencesModel::publish(T& property, const T& value,
                                      void (ConnectPreferencesModel::*changed)())
{
    if (property == value)
        return;
    property = value;
    emit(this->*changed)();
}

template <typename Value>
void ConnectPreferencesModel::showFailure(const RequestResult<Value>& result)
{
    if (!result)
        showError(result.error().errorDescription());
}

void ConnectPreferencesModel::watchForPincodeChanges()
{
    m_connectController->setPincodeDidChange(
        bindToMain(this, [this](const std::optional<Pincode>&) { showCurrentCode(); }));
    showCurrentCode();
}

void ConnectPreferencesModel::showCurrentCode()
{
    setConnectCode(m_connectController->pincode().value_or(Pincode()).value);
}

void ConnectPreferencesModel::setConnectCode(const QString& code)
{
    publish(m_connectCode, code, &ConnectPreferencesModel::connectCodeChanged);
}

void ConnectPreferencesModel::setCopied(bool isCopied)
{
    publish(m_isCopied, isCopied, &ConnectPreferencesModel::isCopiedChanged);
}

void ConnectPreferencesModel::showError(const QString& message)
{
    publish(m_errorMessage, message, &ConnectPreferencesModel::errorMessageChanged);
    setShowErrorAlert(true);
}

void ConnectPreferencesModel::open(const QUrl& url, const QString& messageIfEmpty)
{
    if (url.isEmpty())
        showError(messageIfEmpty);
    else
        QDesktopServices::openUrl(url);
}

} // namespace orvane
