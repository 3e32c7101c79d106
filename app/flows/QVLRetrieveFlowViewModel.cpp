#include "app/flows/QVLRetrieveFlowViewModel.h"

#include "engine/record/QVLDriveFolder.h"

namespace orvane {

QVLRetrieveFlowViewModel::QVLRetrieveFlowViewModel(QVTLTODriveManager& driveManager)
    : QVLFlowViewModel(QVLType::Retrieve, driveManager)
    , m_urlRequests(QVLType::Retrieve, driveManager, [this](const URLTransferRequest& request) {
        retrieveWithURLSchemeActivity(request);
    })
{}

void QVLRetrieveFlowViewModel::actionButtonPressed()
{
    for (const auto& destination : foldersViewModel().folders())
        destination->cancelAllReadActivity();
    for (const auto& tape : drivesViewModel().driveFolders()) {
        for (const auto& destination : foldersViewModel().folders())
            transfersViewModel().generateTransferForSourceFolder(tape, destination);
    }
    resetViewContent();
}

QString QVLRetrieveFlowViewModel::actionButtonTitle() const
{
    return tr("Add 1 transfer");
}

QString QVLRetrieveFlowViewModel::sourcesTip() const
{
    return tr("Select or mount a drive.");
}

} // namespace orvane
