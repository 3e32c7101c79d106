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
        , m_reply(m_network.get(requestFor(address, limit, largest)))
    {
        setObjectName("download");
        streamReplyBody(*m_reply, [this](const QByteArray& piece) {
            m_isStored = m_isStored && m_file.write(piece) == piece.size();
            return m_isStored;
        });
        connect(m_reply, &QNetworkReply::finished, this, &Download::finish);
    }

    ~Download() override { m_reply->disconnect(this); }

private:
    /// A server that stops sending half-way must not hold the download for its whole time.
    static constexpr auto kIdleLimit = 60s;

    static QNetworkRequest requestFor(const QUrl& address, Clock::Duration limit, qint64 largest)
    {
        QNetworkRequest request(address);
        setLimits(request, {.body = largest, .silence = kIdleLimit, .whole = limit});
        return request;
    }

    Result<std::string> outcome()
    {
        if (!m_isStored)
            return failure({kPosixErrorDomain, EIO, m_file.errorString()});
        if (isOversized(*m_reply))
            return failure(oversizeError(m_largest));
        if (m_reply->error() == QNetworkReply::TimeoutError)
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
    HttpClient m_network;
    QNetworkReply* m_reply;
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
