#include "platform/Desktop.h"

#include "platform/ChildProcess.h"
#include "platform/Log.h"
#include "platform/OneShot.h"
#include "platform/Paths.h"
#include "platform/Queues.h"
#include "platform/Text.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>

#include <mutex>

namespace orvane::desktop {

namespace {

constexpr int kFileManagerPatienceMs = 5000;

/// An opener that is still running by then has started the program it chose, which may well keep it
/// waiting for as long as that program runs.
constexpr Clock::Duration kOpenerPatience = 5s;

std::mutex g_handlerMutex;
std::function<void(const Failure&)> g_failureHandler;

void report(const Failure& failure)
{
    systemLog("Could not open " + failure.target + ": " + failure.reason);
    std::function<void(const Failure&)> handler;
    {
        const std::scoped_lock lock(g_handlerMutex);
        handler = g_failureHandler;
    }
    if (handler)
        handler(failure);
}

/// Why an opener that ended badly failed: its last word, else its exit status.
QString reasonFor(const Result<ExitStatus>& exit, const std::string& tool, const QString& said)
{
    if (!exit) {
        return exit.error().isPosix(ENOENT) ? QString("%1 is not installed.").arg(toQString(tool))
                                            : QString("%1 could not be started: %2")
                                                  .arg(toQString(tool), exit.error().toString());
    }
    if (!said.isEmpty())
        return said;
    return exit->signal != 0
               ? QString("%1 was ended by signal %2.").arg(toQString(tool)).arg(exit->signal)
               : QString("%1 ended with status %2.").arg(toQString(tool)).arg(exit->code);
}

/// What a desktop tool opens may well outlive us, so the tool runs detached. It is heard out only
/// for as long as it takes to tell whether it has failed.
void launch(const std::string& tool, std::vector<std::string> arguments, QString target)
{
    runInBackground([tool, arguments = std::move(arguments), target = std::move(target)] {
        auto lastWords = std::make_shared<std::pair<std::mutex, QString>>();
        const OneShot<Result<ExitStatus>> ended;
        std::optional<Result<ExitStatus>> exit;
        {
            const ChildProcess process(
                {.program = tool, .arguments = arguments, .detached = true},
                [lastWords](OutputChannel channel, const std::string& line) {
                    if (channel != OutputChannel::standardError || line.empty())
                        return;
                    const std::scoped_lock lock(lastWords->first);
                    lastWords->second = toQString(line).trimmed();
                },
                ended);
            exit = ended.waitFor(kOpenerPatience);
        }
        if (!exit || (*exit && exit->value().succeeded()))
            return;
        const std::scoped_lock lock(lastWords->first);
        report({.target = target, .reason = reasonFor(*exit, tool, lastWords->second)});
    });
}

QString fileAddress(const std::string& path)
{
    return "file://" + QByteArray::fromStdString(path).toPercentEncoding("/");
}

void openPathFor(const std::string& path, const std::string& shown)
{
    launch("xdg-open", {path.starts_with('/') ? path : "./" + path}, toQString(shown));
}

} // namespace

void setFailureHandler(std::function<void(const Failure&)> handler)
{
    const std::scoped_lock lock(g_handlerMutex);
    g_failureHandler = std::move(handler);
}

void openUrl(const QUrl& address)
{
    if (address.isRelative())
        return;
    const QString shown =
        address.isLocalFile() ? address.toLocalFile() : address.toString(QUrl::RemoveUserInfo);
    launch("xdg-open", {address.toEncoded().toStdString()}, shown);
}

void openPath(const std::string& path)
{
    openPathFor(path, path);
}

void reveal(const std::string& path)
{
    runInBackground([path] {
        auto request = QDBusMessage::createMethodCall("org.freedesktop.FileManager1",
                                                      "/org/freedesktop/FileManager1",
                                                      "org.freedesktop.FileManager1", "ShowItems");
        request << QStringList{fileAddress(path)} << QString();
        const auto reply =
            QDBusConnection::sessionBus().call(request, QDBus::Block, kFileManagerPatienceMs);
        if (reply.type() != QDBusMessage::ReplyMessage)
            openPathFor(parentPath(path), path);
    });
}

Result<void> moveToTrash(const std::string& path)
{
    // Qt would trash whichever other file the damaged name happens to match.
    if (!isValidUtf8(path))
        return posixFailure(EILSEQ, path);
    QFile item(toQString(path));
    if (item.moveToTrash())
        return {};
    Error error = Error::posix(EIO, path);
    error.description = item.errorString();
    return failure(error);
}

void composeMail(const MailDraft& draft)
{
    std::vector<std::string> arguments{"--utf8", "--subject", draft.subject.toStdString()};
    if (!draft.body.isEmpty())
        arguments.insert(arguments.end(), {"--body", draft.body.toStdString()});
    for (const std::string& attachment : draft.attachments)
        arguments.insert(arguments.end(), {"--attach", attachment});
    if (!draft.recipient.isEmpty())
        arguments.push_back("mailto:"
                            + QUrl::toPercentEncoding(draft.recipient, "@").toStdString());
    const QString shown =
        draft.attachments.empty() ? draft.recipient : toQString(draft.attachments.front());
    launch("xdg-email", std::move(arguments), shown);
}

void requestReboot()
{
    auto request =
        QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                       "org.freedesktop.login1.Manager", "Reboot");
    const bool isInteractive = true;
    QDBusConnection::systemBus().send(request << isInteractive);
}

} // namespace orvane::desktop
