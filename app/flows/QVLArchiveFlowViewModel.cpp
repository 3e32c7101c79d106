#include "app/flows/QVLArchiveFlowViewModel.h"

#include "engine/record/QVLDriveFolder.h"

namespace orvane {

QVLArchiveFlowViewModel::QVLArchiveFlowViewModel(QVTLTODriveManager& driveManager)
    : QVLFlowViewModel(QVLType::Archive, driveManager)
    , m_urlRequests(QVLType::Archive, driveManager, [this](const URLTransferRequest& request) {
        archiveWithURLSchemeActivity(request);
    })
{}

void QVLArchiveFlowViewModel::actionButtonPressed()
{
    const auto destinations = drivesViewModel().driveFolders();
    for (const auto& source : foldersViewModel().folders()) {
        source->cancelAllReadActivity();
        // Copies on several tapes would each ask for further tapes of their own.
        source->setSpanningAllowed(destinations.size() < 2);
        for (const auto& destination : destinations)
            transfersViewModel().generateTransferForSourceFolder(source->copy(), destination);
    }
    resetViewContent();
}

QString QVLArchiveFlowViewModel::actionButtonTitle() const
{
    const std::size_t count = drivesViewModel().selectedDrives().size();
    return tr("Add %1 %2").arg(QString::number(count), count < 2 ? "transfer" : "transfers");
}

QString QVLArchiveFlowViewModel::sourcesTip() const
{
    return tr("Drop the folder or drive you want to archive.");
}

} // namespace orvane
