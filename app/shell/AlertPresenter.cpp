#include "app/shell/AlertPresenter.h"

#include "app/flows/QVLTextFieldModalWindowController.h"
#include "platform/Services.h"
#include "tapekit/base/DriveKeys.h"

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
                                                    const QVariantMap& userInfo)
{
    if (code == 0)
        return std::nullopt;

    Error error{
        .domain = domain.isEmpty() ? "Unknown Error Domain" : domain,
        .code = code,
        .description =
            userInfo.value(kQVTLTODeviceErrorDescriptionKey, tr("LTO device issue detected"))
                .toString(),
        .reason = userInfo.value("reason", tr("Please contact your vendor.")).toString()};
    if (code == kThunderboltWithoutDrive) {
        const QString contact = supportEmail().isEmpty() ? tr("your vendor.") : supportEmail();
        error.reason =
            tr("A Thunderbolt device is found, but no accompanying SAS or LTO device.\n\nPlease contact %1")
                .arg(contact);
    }
    return error;
}

void AlertPresenter::warningAlertNotification(const QVariantMap& userInfo)
{
    if (!userInfo[QVLUserInfoErrorKey].canConvert<Error>())
        return;
    const auto error = userInfo[QVLUserInfoErrorKey].value<Error>();
    const auto continueBlock = userInfo[QVLUserInfoContinueBlockKey].value<ContinueBlock>();
    if (!continueBlock && m_activeAlertCodes.contains(error.code))
        return;

    if (userInfo[QVLUserInfoCustomAlertKey].toBool()) {
        auto* sheet = new QVLTextFieldModalWindowController(QVLTextFieldModalViewModel(userInfo));
        return present(sheet, error.code, [sheet, continueBlock](int response) {
            if (continueBlock)
                continueBlock(sheet->viewModel().answerFor(response));
        });
    }

    auto* sheet = new AlertSheet({.messageText = error.description,
                                  .informativeText = error.reason,
                                  .buttons = userInfo[QVLUserInfoButtonTitles].toStringList()});
    present(sheet, error.code, [continueBlock](int response) {
        if (continueBlock)
            continueBlock({{QVLUserInfoReturnCodeKey, response}});
    });
}

void AlertPresenter::criticalLTOAlertNotification(const QVariantMap& userInfo)
{
    const QVariant complete = userInfo[kQVTLTOKitDeviceErrorNotificationErrorKey];
    const auto error =
        complete.isValid()
            ? complete.value<Error>()
            : errorForDomain(userInfo[kQVTLTOKitDeviceErrorNotificationErrorDomain].toString(),
                             userInfo[kQVTLTOKitDeviceErrorNotificationErrorCode].toInt(),
                             userInfo[kQVTLTOKitDeviceErrorNotificationErrorInfo].toMap());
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
