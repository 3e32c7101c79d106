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
        , m_timeout(runOnMainAfter(limit, [this] { m_reply->abort(); }))
    {
        setObjectName("download");
        // Qt would otherwise hold whatever the server sends faster than the file takes it.
        m_reply->setReadBufferSize(kMebibyte);
        limitReplySize(*m_reply, m_largest);
        connect(m_reply, &QNetworkReply::readyRead, this, &Download::store);
        connect(m_reply, &QNetworkReply::finished, this, &Download::finish);
    }

    ~Download() override { m_reply->disconnect(this); }

private:
    void store()
    {
        const QByteArray bytes = m_reply->isOpen() ? m_reply->readAll() : QByteArray();
        m_isStored = m_isStored && m_file.write(bytes) == bytes.size();
    }

    Result<std::string> outcome()
    {
        if (isOversized(*m_reply))
            return failure(oversizeError(m_largest));
        if (m_reply->error() != QNetworkReply::NoError)
            return failure(errorOfReply(*m_reply));
        if (const int status = statusOfAnswer(*m_reply).value_or(0); !isSuccessStatus(status))
            return failure({kNetworkErrorDomain, status, QString("HTTP status %1").arg(status)});
        store();
        if (!m_isStored || !m_file.flush())
            return failure({kPosixErrorDomain, EIO, m_file.errorString()});
        m_file.setAutoRemove(false);
        return QFile::encodeName(m_file.fileName()).toStdString();
    }

    void finish()
    {
        m_reply->disconnect(this);
        m_timeout.cancel();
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
    DelayedWork m_timeout;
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
