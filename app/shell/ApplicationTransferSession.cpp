#include "app/shell/ApplicationTransferSession.h"

#include "app/base/QVISession.h"
#include "app/shell/connect/ConnectCommunications.h"

namespace orvane {

QString ApplicationTransferSession::hostName() const
{
    return QVISession::sharedSession().hostName();
}

QString ApplicationTransferSession::ltfsVersion() const
{
    return QVISession::sharedSession().ltfsVersion();
}

void ApplicationTransferSession::startTransferGroup(const QVITransferNodeGroup& group)
{
    m_communications.startTransferGroup(group);
}

} // namespace orvane
