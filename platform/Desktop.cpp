#include "platform/Desktop.h"

#include "platform/ChildProcess.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Queues.h"
#include "platform/Text.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>

namespace orvane::desktop {

namespace {

constexpr int kFileManagerPatienceMs = 5000;

/// What a desktop tool opens may well outlive us.
void launch(const std::string& tool, std::vector<std::string> arguments)
{
    const ChildProcess process(
        {.program = tool, .arguments = std::move(arguments), .detached = true}, {}, {});
    if (process.processId() == 0)
        systemLog("Could not start " + toQString(tool));
}

QString fileAddress(const std::string& path)
{
    return "file://" + QByteArray::fromStdString(path).toPercentEncoding("/");
}

} // namespace

void openUrl(const QUrl& address)
{
    if (!address.isRelative())
        launch("xdg-open", {address.toEncoded().toStdString()});
}

void openPath(const std::string& path)
{
    launch("xdg-open", {path.starts_with('/') ? path : "./" + path});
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
            openPath(parentPath(path));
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
    launch("xdg-email", std::move(arguments));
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
