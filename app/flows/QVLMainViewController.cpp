#include "app/flows/QVLMainViewController.h"

#include "app/flows/QVLFlowViewController.h"
#include "app/flows/QVLMainViewModel.h"
#include "engine/record/TransferPreferences.h"

namespace orvane {

namespace {
constexpr auto kArchiveMode = "Archive";
constexpr auto kRetrieveMode = "Retrieve";
} // namespace

QVLMainViewController::QVLMainViewController(QVLMainViewModel& viewModel)
{
    addWidget(new QVLFlowViewController(viewModel.archiveFlow()));
    addWidget(new QVLFlowViewController(viewModel.retrieveFlow()));
    if (preferences::lastUsedTransferMode() == kRetrieveMode)
        setCurrentIndex(int(MainTab::retrieve));
}

bool QVLMainViewController::selectTab(MainTab tab, bool animated)
{
    preferences::setLastUsedTransferMode(tab == MainTab::archive ? kArchiveMode : kRetrieveMode);
    if (tab == activeTab() || isSliding())
        return false;

    static_cast<QVLFlowViewController*>(currentWidget())->resetViewContent();
    const Slide direction = tab < activeTab() ? Slide::right : Slide::left;
    slideTo(widget(int(tab)), animated ? direction : Slide::none);
    return true;
}

} // namespace orvane
