#pragma once

#include "app/base/Alert.h"
#include "engine/record/EngineNotifications.h"
#include "tapekit/base/DriveNotifications.h"

#include <set>

namespace orvane {

/// Turns the warnings and device errors of the whole program into sheets of one window. The
/// application delegate owns it, on the main thread.
///
/// A notice whose code is already up is dropped. A question never is, because a transfer waits for
/// its answer: it takes its turn.
class AlertPresenter : public QObject {
    Q_OBJECT

public:
    explicit AlertPresenter(QWidget& window);

    /// The codes of the alerts that are on screen or waiting.
    const std::multiset<int>& activeAlertCodes() const { return m_activeAlertCodes; }

    /// The error that a device notification describes in pieces; none for code 0.
    static std::optional<Error> errorForDomain(const QString& domain, int code,
                                               const DeviceErrorInfo& info);

private:
    void warningAlertNotification(const AppWarning& warning);
    void criticalLTOAlertNotification(const DeviceError& deviceError);
    void present(Sheet* sheet, int code, Sheet::EndHandler onAnswer = {});

    QWidget& m_window;
    std::multiset<int> m_activeAlertCodes;
    NotificationCenter::Token m_warnings;
    NotificationCenter::Token m_deviceErrors;
};

} // namespace orvane
