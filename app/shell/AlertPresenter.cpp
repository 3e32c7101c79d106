#include "app/shell/AlertPresenter.h"

#include "app/flows/QVLTextFieldModalWindowController.h"
#include "platform/Services.h"

#include <QPointer>

namespace orvane {

namespace {
constexpr int kThunderboltWithoutDrive = 100;
}

AlertPresenter::AlertPresenter(QWidget& window)
    : m_window(window)
{
    auto& center = NotificationCenter::defaultCenter();
    m_warnings = center.observe(QVLNotificationAppWarningOccurred,
                                std::bind_front(&AlertPresenter::warningAlertNotification, this));
    m_deviceErrors =
        center.observe(kQVTLTOKitDeviceErrorNotificationName,
                       std::bind_front(&AlertPresenter::criticalLTOAlertNotification, this));
}

std::optional<Error> AlertPresenter::errorForDomain(const QString& domain, int code,
                                                    const DeviceErrorInfo& info)
{
    if (code == 0)
        return std::nullopt;

    Error error{.domain = domain.isEmpty() ? "Unknown Error Domain" : domain,
                .code = code,
                .description = info.description.value_or(tr("LTO device issue detected")),
                .reason = info.reason.value_or(tr("Please contact your vendor."))};
    if (code == kThunderboltWithoutDrive) {
        const QString contact = supportEmail().isEmpty() ? tr("your vendor.") : supportEmail();
        error.reason =
            tr("A Thunderbolt device is found, but no accompanying SAS or LTO device.\n\nPlease contact %1")
                .arg(contact);
    }
    return error;
}

void AlertPresenter::warningAlertNotification(const AppWarning& warning)
{
    const Error& error = warning.error;
    const ContinueBlock& continueBlock = warning.continueBlock;
    if (!continueBlock && m_activeAlertCodes.contains(error.code))
        return;

    if (warning.customAlert) {
        auto* sheet = new QVLTextFieldModalWindowController(QVLTextFieldModalViewModel(warning));
        return present(sheet, error.code, [sheet, continueBlock](int response) {
            if (continueBlock)
                continueBlock(sheet->viewModel().answerFor(response));
        });
    }

    auto* sheet = new AlertSheet({.messageText = error.description,
                                  .informativeText = error.reason,
                                  .buttons = warning.buttonTitles});
    present(sheet, error.code, [continueBlock](int response) {
        if (continueBlock)
            continueBlock({.returnCode = response});
    });
}

void AlertPresenter::criticalLTOAlertNotification(const DeviceError& deviceError)
{
    const auto error =
        deviceError.error
            ? deviceError.error
            : errorForDomain(deviceError.errorDomain, deviceError.errorCode, deviceError.errorInfo);
    if (!error || m_activeAlertCodes.contains(error->code))
        return;

    present(new AlertSheet({.messageText = error->description,
                            .informativeText = error->reason,
                            .style = Alert::Style::critical}),
            error->code);
}

void AlertPresenter::present(Sheet* sheet, int code, Sheet::EndHandler onAnswer)
{
    m_activeAlertCodes.insert(code);
    sheet->beginSheet(&m_window,
                      [self = QPointer(this), code, onAnswer = std::move(onAnswer)](int response) {
                          if (onAnswer)
                              onAnswer(response);
                          if (self)
                              self->m_activeAlertCodes.erase(self->m_activeAlertCodes.find(code));
                      });
}

} // namespace orvane
