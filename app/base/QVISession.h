#pragma once

#include "app/base/DownloadRecord.h"
#include "platform/ReleaseChannel.h"

#include <memory>

namespace orvane {

class ConnectControllerBridge;

/// The facts of this run of the application, and its connect controller. It is made and started on
/// the main thread; after that any thread may read it.
class QVISession {
public:
    /// Made on first use.
    static QVISession& sharedSession();

    /// Destroys the shared session, and with it the connect controller.
    static void endSession();

    QVISession();
    ~QVISession();

    void startSession(const std::string& downloadDatabase = defaultDownloadDatabasePath());
    QDateTime startDate() const { return m_startDate; }

    QString currentVersion() const;
    QString buildType() const { return "Release"; }

    /// "Alpha", "Beta" or "Release".
    QString releaseType() const;
    bool isPreRelease() const { return m_channel != ReleaseChannel::release; }
    bool isAlpha() const { return m_channel == ReleaseChannel::alpha; }
    bool isBeta() const { return m_channel == ReleaseChannel::beta; }

    QDateTime downloadDate() const { return m_download.date; }
    QString downloadReference() const;
    QString downloadWeek() const;

    QString operatingSystemVersion() const;
    QString hostName() const;

    QString ltfsVersion() const;
    bool isLTFSVendorHP() const;

    ConnectControllerBridge& connectController() const { return *m_connectController; }

private:
    QDateTime m_startDate = QDateTime::currentDateTime();
    ReleaseChannel m_channel;
    DownloadRecord m_download;
    std::unique_ptr<ConnectControllerBridge> m_connectController;
};

} // namespace orvane
