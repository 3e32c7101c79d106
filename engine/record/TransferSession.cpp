#include "engine/record/TransferSession.h"

#include "platform/Host.h"

namespace orvane {

namespace {

std::mutex sessionMutex;
std::shared_ptr<TransferSession> installedSession;

} // namespace

std::shared_ptr<TransferSession> TransferSession::sharedSession()
{
    const std::scoped_lock lock(sessionMutex);
    return installedSession ? installedSession : std::make_shared<TransferSession>();
}

void TransferSession::install(std::shared_ptr<TransferSession> session)
{
    const std::scoped_lock lock(sessionMutex);
    installedSession.swap(session);
}

QString TransferSession::hostName() const
{
    return host::hostName();
}

} // namespace orvane
