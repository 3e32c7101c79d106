#include "tests/support/Testing.h"

#include "platform/ChildProcess.h"
#include "platform/FileDescriptor.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QDebug>

#include <future>

void PrintTo(const QVariant& value, std::ostream* out)
{
    *out << QDebug::toString(value).toStdString();
}

namespace orvane::test {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

void runOffMainThread(const Work& work)
{
    auto running = std::async(std::launch::async, work);
    if (waitUntil([&] { return running.wait_for(0s) == std::future_status::ready; }, 24h))
        running.get();
}

LogSpy::LogSpy()
    : NotificationSpy(kQVLNotificationLoggingInformation)
{}

QStringList LogSpy::lines() const
{
    QStringList lines;
    for (const LogLine& line : received())
        lines << line.description.value_or(QString());
    return lines;
}

namespace {

bool packageManagerIsRunning()
{
    // dpkg holds this lock for as long as it installs or removes anything.
    const auto lock = FileDescriptor::open("/var/lib/dpkg/lock", O_RDWR);
    if (!lock)
        return false;
    struct flock probe = {.l_type = F_WRLCK, .l_whence = SEEK_SET, .l_start = 0, .l_len = 0};
    return ::fcntl(lock->get(), F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

} // namespace

std::optional<std::string> fuseUnavailability()
{
    // A package being reinstalled takes its files away for a while; wait for it to finish.
    const auto patience = std::chrono::steady_clock::now() + 5min;
    for (;;) {
        const auto device = FileDescriptor::open("/dev/fuse", O_RDWR);
        const auto helper = findExecutable("fusermount3");
        if (device && helper)
            return std::nullopt;
        if (!packageManagerIsRunning() || std::chrono::steady_clock::now() > patience) {
            if (!device)
                return "/dev/fuse cannot be opened: " + device.error().toString().toStdString();
            return "fusermount3 is not on the PATH";
        }
        std::this_thread::sleep_for(200ms);
    }
}

bool isContinuousIntegration()
{
    return qgetenv("CI") == "true";
}

} // namespace orvane::test
