#include "app/flows/URLRequestQueue.h"

#include "app/base/AppNotifications.h"
#include "app/flows/QVLURLSchemeNotificationContext.h"
#include "tapekit/drives/QVTLTODriveManager.h"

namespace orvane {

namespace {

/// The pass that ends an archive does not count: a request that waited for it would find the tape
/// unmounted, while one that is queued keeps it mounted.
bool isInFirstPass(const QVTLTODrivePtr& drive)
{
    const auto locked = drive->lock();
    return drive->isMounted() && drive->state() != QVTLTODriveState::Mounted
           && (drive->driveTransferType() == 0 || !drive->isIndexed());
}

/// A tape that is loaded or mounted now may turn out to be the one asked for.
bool isSettling(const QVTLTODrivePtr& drive)
{
    const QVTLTODriveState state = drive->state();
    return state == QVTLTODriveState::Loading || state == QVTLTODriveState::Mounting
           || isInFirstPass(drive);
}

} // namespace

URLRequestQueue::URLRequestQueue(QVLTransferType type, QVTLTODriveManager& driveManager,
                                 Handler handler)
    : m_type(type)
    , m_driveManager(driveManager)
    , m_handler(std::move(handler))
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    const auto& notification = type == QVLTransferType::Archive ? kQVLArchiveCallFromURLScheme
                                                                : QVLRetrieveCallFromURLScheme;
    m_requestObserver = center.observe(notification, [this](const URLTransferRequest& request) {
        m_requests.push_back(request);
        serve();
    });
    m_quitObserver = center.observe(QVLNotificationAppTerminating, [this] {
        m_requestObserver = {};
        m_requests.clear();
    });
    // A drive that goes while it is indexed may never change its state again.
    m_driveRemovedBlockID = driveManager.addDriveRemovedBlock([this](const QVTLTODrivePtr&) {
        if (!m_requests.empty())
            serve();
    });
}

URLRequestQueue::~URLRequestQueue()
{
    m_driveManager.removeDriveRemovedBlock(m_driveRemovedBlockID);
}

void URLRequestQueue::serve()
{
    disconnect(m_awaitedDrive);
    while (!m_requests.empty()) {
        const URLTransferRequest& next = m_requests.front();
        const auto drives = drivesForURLSchemeNotification(next, m_type, m_driveManager);
        QVTLTODrivePtr unready;
        if (const auto reading = std::ranges::find_if(drives, isInFirstPass);
            reading != drives.end())
            unready = *reading;
        // The tape asked for may be one that is on its way.
        const auto all = m_driveManager.drives();
        if (const auto settling = std::ranges::find_if(all, isSettling);
            drives.empty() && namesATape(next, m_type) && settling != all.end())
            unready = *settling;
        if (unready) {
            m_awaitedDrive =
                connect(unready.get(), &QVTLTODrive::stateChanged, this, &URLRequestQueue::serve);
            return;
        }
        const URLTransferRequest request = std::move(m_requests.front());
        m_requests.pop_front();
        m_handler(request);
    }
}

} // namespace orvane
