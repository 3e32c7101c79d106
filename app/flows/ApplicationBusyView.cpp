#include "app/flows/ApplicationBusyView.h"

#include "app/base/AlertSheet.h"
#include "app/widgets/QVIActionTextField.h"
#include "platform/Program.h"
#include "platform/Queues.h"
#include "platform/Text.h"

#include <QClipboard>
#include <QGuiApplication>

namespace orvane {

namespace {
constexpr auto kTimeUntilHint = 10s;
constexpr auto kCommands = "lsscsi -g\nls -l /dev/sg*";
} // namespace

void ApplicationBusyView::showLookingForDevices()
{
    loadingLabel()->setText(tr("Looking for %1 devices").arg(missingDeviceTypeName()));
    loadingDescription()->clear();
    loadingDescription()->setTarget(nullptr);
    m_hint = runOnMainAfter(kTimeUntilHint, [this] { showHint(); });
}

void ApplicationBusyView::showQuitting()
{
    m_hint.cancel();
    loadingLabel()->setText(tr("Quitting %1...").arg(program::bundleName()));
    loadingDescription()->clear();
    loadingDescription()->setTarget(nullptr);
}

void ApplicationBusyView::showHint()
{
    loadingLabel()->setText(tr("Still can't find any %1 devices.").arg(missingDeviceTypeName()));
    loadingDescription()->setText(tr(
        "Run “lsscsi -g” to check if Linux does detect your LTO,\nand check that you have access to /dev/sg*."));
    loadingDescription()->setTarget(this, [this] { loadingViewAction(); });
}

void ApplicationBusyView::loadingViewAction()
{
    const Alert alert{
        .messageText = tr("Does Linux detect your LTO?"),
        .informativeText =
            tr("In a terminal, these commands list the SCSI devices and who may use them. Your drive should be listed as “tape”, and you should be in the group of its node.\n\n%1")
                .arg(kCommands),
        .buttons = {tr("Copy Commands"), tr("Close")},
        .style = Alert::Style::informational};
    showAlert(this, alert, [](int response) {
        if (response == kFirstButton)
            QGuiApplication::clipboard()->setText(kCommands);
    });
}

} // namespace orvane
