#include "platform/ScsiTransport.h"

#include "platform/FileDescriptor.h"
#include "platform/ScsiWire.h"

#include <QFile>
#include <QObject>

#include <fcntl.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <span>

namespace orvane {
namespace {

using namespace std::chrono_literals;

constexpr char kLoadUnloadCode = 0x1B;
constexpr int kHostTimedOut = 0x03;
constexpr int kDriverFailureMask = 0x07; // the next bit only says that there is sense data

tl::unexpected<Error> describedFailure(int code, const QString& description)
{
    return failure({.domain = kPosixErrorDomain, .code = code, .description = description});
}

tl::unexpected<Error> failureOf(const QString& node, int code)
{
    if (code == EBUSY)
        return describedFailure(code, QObject::tr("%1 is in use by another program").arg(node));
    if (code == EACCES || code == EPERM)
        return describedFailure(
            code,
            QObject::tr("No access to %1. Add your user to the group \"tape\" and log in again")
                .arg(node));
    return describedFailure(code, node + ": " + Error::posix(code).description);
}

/// What both forms have in common: the descriptor, and the meaning of the adapter's answer.
class NodeTransport : public ScsiTransport {
public:
    NodeTransport(QString node, int descriptor)
        : m_node(std::move(node))
        , m_file(descriptor)
    {}

    Result<ScsiTaskResult> execute(const ScsiTask& task) final
    {
        QByteArray data(task.dataInLength, '\0');
        scsiwire::Reply reply;
        if (const int error = send(task, data, reply))
            return failureOf(m_node, error);
        if (reply.hostStatus != 0 || (reply.driverStatus & kDriverFailureMask) != 0)
            return describedFailure(
                reply.hostStatus == kHostTimedOut ? ETIMEDOUT : EIO,
                QObject::tr("%1 did not answer (host status %2, driver status %3)")
                    .arg(m_node, QString::number(reply.hostStatus),
                         QString::number(reply.driverStatus)));

        data.chop(std::min<qsizetype>(reply.residue, data.size()));
        const QByteArray sense(reinterpret_cast<const char*>(reply.sense.data()),
                               std::min<qsizetype>(reply.senseLength, std::ssize(reply.sense)));
        return ScsiTaskResult{reply.status, fixedFormatSense(sense), data};
    }

protected:
    /// Returns 0 or an errno.
    virtual int send(const ScsiTask& task, QByteArray& dataIn, scsiwire::Reply& reply) = 0;

    int descriptor() const { return m_file.get(); }

private:
    QString m_node;
    FileDescriptor m_file;
};

class SgIoTransport final : public NodeTransport {
public:
    using NodeTransport::NodeTransport;

private:
    int send(const ScsiTask& task, QByteArray& dataIn, scsiwire::Reply& reply) override
    {
        QByteArray cdb = task.cdb;
        QByteArray dataOut = task.dataOut;
        QByteArray& data = dataOut.isEmpty() ? dataIn : dataOut;

        sg_io_hdr_t header{};
        header.interface_id = 'S';
        header.cmdp = reinterpret_cast<unsigned char*>(cdb.data());
        header.cmd_len = static_cast<unsigned char>(cdb.size());
        header.dxfer_direction = data.isEmpty()      ? SG_DXFER_NONE
                                 : dataOut.isEmpty() ? SG_DXFER_FROM_DEV
                                                     : SG_DXFER_TO_DEV;
        header.dxferp = data.data();
        header.dxfer_len = static_cast<unsigned>(data.size());
        header.sbp = reply.sense.data();
        header.mx_sb_len = static_cast<unsigned char>(reply.sense.size());
        header.timeout = static_cast<unsigned>(effectiveTimeout(task).count());
        if (const int error = callUninterrupted(header))
            return error;

        reply.status = header.status;
        reply.senseLength = header.sb_len_wr;
        reply.hostStatus = header.host_status;
        reply.driverStatus = header.driver_status;
        reply.residue = std::max(header.resid, 0);
        return 0;
    }

    /// A signal, such as that of a child's exit, would restart the call and so send the command
    /// a second time.
    int callUninterrupted(sg_io_hdr_t& header) const
    {
        sigset_t all;
        sigset_t previous;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &previous);
        const int error = ::ioctl(descriptor(), SG_IO, &header) == 0 ? 0 : errno;
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        return error;
    }
};

class SocketTransport final : public NodeTransport {
public:
    using NodeTransport::NodeTransport;
    ~SocketTransport() override { scsiwire::releaseNode(descriptor()); }

private:
    int send(const ScsiTask& task, QByteArray& dataIn, scsiwire::Reply& reply) override
    {
        return -scsiwire::execute(descriptor(), std::as_bytes(std::span(task.cdb)),
                                  std::as_bytes(std::span(task.dataOut)),
                                  std::as_writable_bytes(std::span(dataIn)), effectiveTimeout(task),
                                  reply);
    }
};

} // namespace

Result<std::unique_ptr<ScsiTransport>> ScsiTransport::open(const QString& node)
{
    const QByteArray path = QFile::encodeName(node);
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        return failureOf(node, errno);

    if (S_ISSOCK(status.st_mode)) {
        const int socket = scsiwire::openNode(path.toStdString());
        if (socket < 0)
            return failureOf(node, -socket);
        return std::make_unique<SocketTransport>(node, socket);
    }
    const int descriptor = ::open(path.constData(), O_RDWR | O_EXCL | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return failureOf(node, errno);
    return std::make_unique<SgIoTransport>(node, descriptor);
}

std::chrono::milliseconds effectiveTimeout(const ScsiTask& task)
{
    const std::chrono::milliseconds least = task.cdb.startsWith(kLoadUnloadCode) ? 3h + 0s : 60s;
    return std::max(task.timeout, least);
}

ScsiSense fixedFormatSense(const QByteArray& sense)
{
    constexpr std::uint8_t currentFixed = 0x70;
    constexpr std::uint8_t currentDescriptor = 0x72; // the odd codes are the deferred errors

    ScsiSense bytes{};
    std::memcpy(bytes.data(), sense.constData(), std::min<std::size_t>(sense.size(), bytes.size()));
    if ((bytes[0] & 0x7E) != currentDescriptor)
        return bytes;

    ScsiSense fixed{};
    fixed[0] = currentFixed | (bytes[0] & 1);
    fixed[2] = bytes[1] & 0x0F;  // sense key
    fixed[7] = fixed.size() - 8; // additional length
    fixed[12] = bytes[2];        // additional sense code
    fixed[13] = bytes[3];        // its qualifier
    return fixed;
}

} // namespace orvane
