#include "app/preflight/PreflightAlerts.h"

#include "app/base/AlertSheet.h"
#include "app/drawing/FixedPitchFont.h"
#include "app/preflight/SerialNumberValidator.h"
#include "tapekit/checks/TextHelpers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

namespace orvane {
namespace {

constexpr int kSerialFieldWidth = 297;

QWidget* makeCommandField(const QString& command)
{
    auto* field = new QLineEdit(command);
    field->setObjectName("command");
    field->setReadOnly(true);
    field->setCursorPosition(0);
    field->setFont(fixedPitchFont());
    return field;
}

QString serialLocation(ThunderboltVendor vendor)
{
    if (vendor == ThunderboltVendor::tarnby)
        return localized("back");
    return vendor == ThunderboltVendor::fenmark ? localized("bottom") : QString();
}

} // namespace

void showAdvice(QWidget* window, const Advice& advice)
{
    Alert alert{advice.title, advice.explanation};
    QList<std::function<void()>> actions;
    if (!advice.command.isEmpty()) {
        alert.buttons << localized("Copy Command");
        actions << [command = advice.command] { QGuiApplication::clipboard()->setText(command); };
    }
    if (advice.action) {
        alert.buttons << advice.actionTitle;
        actions << advice.action;
    }
    if (!actions.isEmpty())
        alert.buttons << localized("Cancel");

    auto* sheet = new AlertSheet(alert);
    if (!advice.command.isEmpty())
        sheet->setAccessoryView(makeCommandField(advice.command));
    sheet->button(0)->setFocus();
    sheet->beginSheet(window, [actions](int response) {
        if (const auto action = actions.value(response - kFirstButton))
            action();
    });
}

SerialVendor SerialVendor::of(const HardwareList& hardware)
{
    const auto enclosure =
        std::ranges::find_if(hardware, &HardwareInfo::isActionableThunderboltVendor);
    if (enclosure == hardware.end())
        return {ThunderboltVendor::tarnby, "Unknown Vendor"};
    return {*enclosure->thunderboltVendor, prettyVendorName(*enclosure->thunderboltVendor)};
}

void showSerialAlert(QWidget* window, const SerialVendor& vendor,
                     const std::function<void(QString)>& onDownload)
{
    const QString title = localized("%1 driver missing").arg(vendor.displayName);
    const QString explanation =
        localized(
            "Enter your device’s serial to download the correct driver. Locate the serial on the %1 of your unit.")
            .arg(serialLocation(vendor.vendor));
    auto* sheet =
        new AlertSheet({title, explanation, {localized("Download"), localized("Cancel")}});
    sheet->button(0)->setEnabled(false);

    auto* field = new QLineEdit;
    field->setObjectName("serialField");
    field->setMinimumWidth(kSerialFieldWidth);
    field->setPlaceholderText(localized("%1 device serial number").arg(vendor.displayName));
    sheet->setAccessoryView(field);

    const SerialNumberValidator validator{
        vendor.vendor, [sheet](bool isValid) { sheet->button(0)->setEnabled(isValid); },
        [=](const QString& message) {
            if (message.isEmpty())
                sheet->setTexts(title, explanation);
            else
                sheet->setTexts(localized("Oops!"), message);
        }};
    QObject::connect(field, &QLineEdit::textChanged, sheet,
                     [validator](const QString& text) { validator.controlTextDidChange(text); });
    sheet->beginSheet(window, [field, onDownload](int response) {
        if (response == kFirstButton)
            onDownload(field->text());
    });
}

} // namespace orvane
