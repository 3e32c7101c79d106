#include "app/flows/QVLMainViewModel.h"

#include "app/base/AppNotifications.h"
#include "engine/record/ContentSegments.h"
#include "engine/record/TransferErrors.h"
#include "platform/OneShot.h"
#include "platform/Queues.h"
#include "tapekit/catalog/QVLCatalogIconPruner.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tapekit/catalog/QVLCatalogRecreator.h"
#include "tapekit/checks/LTFSInfo.h"
#include "tapekit/drives/QVTLTODriveManager.h"

namespace orvane {

namespace {

/// A drive that has stopped answering must not hold up a forced quit for good.
constexpr auto kPatienceWithCancelledTransfers = 2min;

} // namespace

QVLMainViewModel::QVLMainViewModel()
    : m_driveManager(std::make_unique<QVTLTODriveManager>())
    , m_archiveFlow(*m_driveManager)
    , m_retrieveFlow(*m_driveManager)
{
    m_driveManager->setDriveActivityToggleBlock(postActivityStatus);
    m_driveManager->setDriveTypeForTapeType([](int) { return DriveType::LTFS; });
    m_driveManager->setIsLTFSVendorHP(LTFSInfo::isVendorHP);
    unmountAllKnownVolumes([this] { m_driveManager->startMonitoring(); });
    initCatalogManager();
}

QVLMainViewModel::~QVLMainViewModel()
{
    m_ending.request_stop();
    // A program that ends without its tear-down, such as one whose tear-down ran out of time,
    // leaves the tapes for the next start to unmount, but nothing would ever end the catalogue's
    // volume. The queue finishes its start-up first, so a mount that it is still making ends too.
    m_catalogQueue.async(QVLCatalogManager::tearDown);
}

void QVLMainViewModel::catalogButtonPressed(Qt::KeyboardModifiers modifiers)
{
    if (!m_catalogIsReady)
        postWarning(programError(QVLErrorCode::CatalogBusy, tr("Can't open Catalogs."),
                                 tr("Please try again later.")));
    else if (modifiers.testFlag(Qt::AltModifier))
        QVLCatalogManager::openCatalogFolderLocation();
    else
        QVLCatalogManager::openCatalogFuseMountLocation();
}

void QVLMainViewModel::tearDown(Work done)
{
    // A tape cannot be unmounted while a transfer has a file open on it.
    const OneShot<bool> archivesEnded;
    const OneShot<bool> retrievesEnded;
    m_archiveFlow.transfersViewModel().cancelAllTransfers([=] { archivesEnded.set(true); });
    m_retrieveFlow.transfersViewModel().cancelAllTransfers([=] { retrievesEnded.set(true); });

    m_volumesQueue.async([=, this, done = bindToMain(this, std::move(done))] {
        m_catalogQueue.sync(QVLCatalogManager::tearDown);
        for (const auto& ended : {archivesEnded, retrievesEnded})
            ended.waitFor(kPatienceWithCancelledTransfers, m_ending.get_token());
        ContentSegments::tearDownContentSegmentBinariesDirectory();
        m_driveManager->ejectDrivesAndRemoveMountsDirectory();
        done();
    });
}

void QVLMainViewModel::unmountAllKnownVolumes(Work completion)
{
    m_volumesQueue.async([completion = bindToMain(this, std::move(completion))] {
        QVTLTODriveManager::unmountVolumesInMountsDirectory();
        // The plan of a run that was killed can be gigabytes. No transfer starts before the drives
        // are known.
        ContentSegments::tearDownContentSegmentBinariesDirectory();
        ContentSegments::createContentSegmentBinariesDirectory();
        completion();
    });
}

void QVLMainViewModel::initCatalogManager()
{
    m_catalogQueue.async([this] {
        if (!QVLCatalogManager::initCatalogRoot())
            return;
        // What a program that was killed left half done, before any write waits for it.
        m_driveManager->catalogs().recover();
        QVLCatalogRecreator recreator;
        recreator.recreateCatalogs();
        recreator.removeLegacyCatalogs();
        QVLCatalogIconPruner().pruneCatalogVersionIcons();
        QVLCatalogManager::mountCatalogRoot();
        m_catalogIsReady = true;
    });
}

} // namespace orvane
