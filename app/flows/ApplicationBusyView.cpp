#include "app/flows/ApplicationBusyView.h"

#include "app/preflight/PreflightAlerts.h"
#include "app/widgets/QVIActionTextField.h"
#include "platform/Program.h"
#include "platform/Queues.h"
#include "platform/Text.h"

namespace orvane {

namespace {
constexpr auto kTimeUntilHint = 10s;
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
    showAdvice(
        this,
        {.title = tr("Does Linux detect your LTO?"),
         .explanation = tr(
             "In a terminal, this lists the SCSI devices and who may use them. Your drive should be listed as “tape”, and you should be in the group of its node."),
         .command = "lsscsi -g; ls -l /dev/sg*"});
}

} // namespace orvane
