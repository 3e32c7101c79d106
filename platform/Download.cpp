#include "platform/Download.h"

#include "platform/HttpClient.h"
#include "platform/Queues.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QTemporaryFile>

#include <unistd.h>

namespace orvane {
namespace {

/// One request on the main thread. It deletes itself when it is over.
class Download : public QObject {
public:
    Download(const QUrl& address, Clock::Duration limit, qint64 largest,
             Completion<std::string> completion)
        : QObject(QCoreApplication::instance())
        , m_completion(std::move(completion))
        , m_largest(largest)
        , m_reply(m_network.get(QNetworkRequest(address)))
        , m_timeout(runOnMainAfter(limit, [this] { giveUp(); }))
    {
        setObjectName("download");
        limitReplySize(*m_reply, m_largest, [this](const QByteArray& piece) {
            m_lastProgress = Clock::now();
            m_isStored = m_isStored && m_file.write(piece) == piece.size();
            return m_isStored;
        });
        connect(m_reply, &QNetworkReply::finished, this, &Download::finish);
        awaitProgress(kIdleLimit);
    }

    ~Download() override { m_reply->disconnect(this); }

private:
    /// A server that stops sending half-way must not hold the download for its whole time.
    static constexpr auto kIdleLimit = 60s;

    void awaitProgress(Clock::Duration delay)
    {
        m_idleCheck = runOnMainAfter(delay, [this] {
            const Clock::Duration idle = Clock::now() - m_lastProgress;
            if (idle >= kIdleLimit)
                return giveUp();
            awaitProgress(kIdleLimit - idle);
        });
    }

    void giveUp()
    {
        m_hasTimedOut = true;
        m_reply->abort();
    }

    Result<std::string> outcome()
    {
        if (!m_isStored)
            return failure({kPosixErrorDomain, EIO, m_file.errorString()});
        if (isOversized(*m_reply))
            return failure(oversizeError(m_largest));
        if (m_hasTimedOut)
            return failure({kNetworkErrorDomain, QNetworkReply::TimeoutError,
                            QCoreApplication::translate("Download", "The download timed out.")});
        if (const auto unreadable = unreadableAnswer(*m_reply))
            return failure(*unreadable);
        if (m_reply->error() != QNetworkReply::NoError)
            return failure(errorOfReply(*m_reply));
        if (const int status = statusOfAnswer(*m_reply).value_or(0); !isSuccessStatus(status))
            return failure({kNetworkErrorDomain, status, QString("HTTP status %1").arg(status)});
        if (!m_file.flush())
            return failure({kPosixErrorDomain, EIO, m_file.errorString()});
        m_file.setAutoRemove(false);
        return QFile::encodeName(m_file.fileName()).toStdString();
    }

    void finish()
    {
        m_reply->disconnect(this);
        m_timeout.cancel();
        m_idleCheck.cancel();
        deleteLater();
        runInBackground([file = outcome(), completion = std::move(m_completion)] {
            completion(file);
            if (file)
                ::unlink(file->c_str());
        });
    }

    Completion<std::string> m_completion;
    qint64 m_largest;
    QTemporaryFile m_file;
    bool m_isStored = m_file.open();
    bool m_hasTimedOut = false;
    Clock::TimePoint m_lastProgress = Clock::now();
    HttpClient m_network;
    QNetworkReply* m_reply;
    DelayedWork m_timeout;
    DelayedWork m_idleCheck;
};

} // namespace

void downloadToTemporaryFile(const QUrl& address, Clock::Duration limit, qint64 largest,
                             const Completion<std::string>& completion)
{
    if (!isPermittedAddress(address))
        return runInBackground([completion] { completion(posixFailure(EDESTADDRREQ)); });
    runOnMain([=] { new Download(address, limit, largest, completion); });
}

} // namespace orvane
