#include "app/base/QVISession.h"

#include "Connect/Interface/ConnectControllerBridge.h"
#include "platform/Host.h"
#include "platform/Program.h"
#include "tapekit/checks/LTFSInfo.h"

#include <QCoreApplication>

#include <memory>
#include <mutex>

namespace orvane {

namespace {

std::mutex sessionMutex;
std::unique_ptr<QVISession> session;

QString orUndefined(const QString& text)
{
    return text.isEmpty() ? "UNDEFINED" : text;
}

} // namespace

QVISession& QVISession::sharedSession()
{
    const std::scoped_lock lock(sessionMutex);
    if (!session) {
        session = std::make_unique<QVISession>();
        qAddPostRoutine(endSession);
    }
    return *session;
}

void QVISession::endSession()
{
    std::unique_ptr<QVISession> ended;
    const std::scoped_lock lock(sessionMutex);
    ended.swap(session);
}

QVISession::QVISession()
    : m_channel(releaseChannelOf(currentVersion()))
    , m_connectController(std::make_unique<ConnectControllerBridge>(ConnectAppNameBridge::orvane))
{}

QVISession::~QVISession() = default;

void QVISession::startSession(const std::string& downloadDatabase)
{
    m_startDate = QDateTime::currentDateTime();
    m_download = readDownloadRecord(downloadDatabase);
}

QString QVISession::currentVersion() const
{
    const QString announced = QCoreApplication::applicationVersion();
    return announced.isEmpty() ? program::version() : announced;
}

QString QVISession::releaseType() const
{
    if (isAlpha())
        return "Alpha";
    return isBeta() ? "Beta" : "Release";
}

QString QVISession::downloadReference() const
{
    return orUndefined(m_download.reference);
}

QString QVISession::downloadWeek() const
{
    return orUndefined(m_download.week);
}

QString QVISession::operatingSystemVersion() const
{
    return host::operatingSystemVersionString();
}

QString QVISession::hostName() const
{
    return host::hostName();
}

QString QVISession::ltfsVersion() const
{
    return LTFSInfo::prettyLTFSVersion();
}

bool QVISession::isLTFSVendorHP() const
{
    return LTFSInfo::isVendorHP();
}

} // namespace orvane
