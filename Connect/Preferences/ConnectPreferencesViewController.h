#pragma once

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace orvane {

class ConnectControllerBridge;
class ConnectPreferencesModel;

/// The connect settings pane that the library offers to a host's settings window. The host owns
/// it; main thread only. Creating it ends the bridge's pairing-code signals.
class ConnectPreferencesViewController {
public:
    ConnectPreferencesViewController(const ConnectControllerBridge& connectController,
                                     const QString& serial);
    ~ConnectPreferencesViewController();

    static QString viewIdentifier() { return "ConnectPreferences"; }
    static QString toolbarItemLabel() { return "Connect"; }
    static QIcon toolbarItemImage();

    /// Built on first use. The host may give it a parent; it ends with this object at the latest.
    QWidget* view();
    ConnectPreferencesModel& model() { return *m_model; }
    void updateSerial(const QString& serial);

private:
    void loadView();

    const std::unique_ptr<ConnectPreferencesModel> m_model;
    QPointer<QWidget> m_view;
};

} // namespace orvane
