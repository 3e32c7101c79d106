#pragma once

#include "app/urls/URLScheme.h"
#include "engine/record/QVLTransferState.h"
#include "platform/NotificationCenter.h"

#include <QObject>

#include <deque>

namespace orvane {

class QVTLTODriveManager;

/// Hands a flow the transfer requests that came as URLs, one at a time and in order. A request
/// waits while its tape, just mounted, is still being indexed: until then the tape seems empty. If
/// the drive goes meanwhile, the request is handled then, and refused. The flow's model owns it,
/// on the main thread.
class URLRequestQueue : public QObject {
public:
    using Handler = std::function<void(const URLTransferRequest& request)>;

    /// `type` is Archive or Retrieve. The drive manager must outlive the queue.
    URLRequestQueue(QVLTransferType type, QVTLTODriveManager& driveManager, Handler handler);
    ~URLRequestQueue() override;

private:
    void serve();

    const QVLTransferType m_type;
    QVTLTODriveManager& m_driveManager;
    const Handler m_handler;
    std::deque<URLTransferRequest> m_requests;
    QMetaObject::Connection m_awaitedDrive;
    QString m_driveRemovedBlockID;
    NotificationCenter::Token m_requestObserver;
    NotificationCenter::Token m_quitObserver;
};

} // namespace orvane
