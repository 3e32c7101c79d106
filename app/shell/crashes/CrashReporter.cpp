#include "app/shell/crashes/CrashReporter.h"

#include "app/base/AlertSheet.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/Program.h"
#include "platform/Services.h"

#include <QDateTime>

#include <unistd.h>

namespace orvane {

namespace {

std::string newReportPath()
{
    const QString name = QString::number(QDateTime::currentMSecsSinceEpoch()) + ".txt";
    return joinPath(CrashReporter::reportsFolder(), name.toStdString());
}

std::string reportHeading()
{
    return QString("%1 %2 (%3)\nSystem: %4\nStarted: %5\n")
        .arg(program::displayName(), program::version(), program::buildNumber(),
             host::operatingSystemVersionString(),
             QDateTime::currentDateTimeUtc().toString(Qt::ISODate))
        .toStdString();
}

} // namespace

CrashReporter::CrashReporter(QWidget* window)
    : m_recorder(newReportPath(), reportHeading())
{
    const std::string folder = reportsFolder();
    if (const auto created = createDirectories(folder); !created)
        systemLog("CrashReporter can't keep reports: " + created.error().toString());

    const auto service = serviceAddress(Service::crashReports);
    for (const std::string& name : listDirectory(folder).value_or(std::vector<std::string>())) {
        if (service)
            askToSend(window, joinPath(folder, name), *service);
        else
            ::unlink(joinPath(folder, name).c_str());
    }
}

std::string CrashReporter::reportsFolder()
{
    return joinPath(places::dataFolder(), ".CrashReports");
}

void CrashReporter::askToSend(QWidget* window, const std::string& path, const QUrl& service)
{
    const auto report = readFile(path);
    if (!report)
        return;

    const Alert question{
        .messageText = tr("Something unexpected happened."),
        .informativeText = tr("A report has been created, ready to be sent to Varne HQ. Please do "
                              "so, and we'll get back to you as soon as possible."),
        .buttons = {tr("Send"), tr("Don't Send")}};
    showAlert(window, question, [this, path, report, service](int answer) {
        ::unlink(path.c_str());
        if (answer == kFirstButton)
            send(*report, service);
    });
}

void CrashReporter::send(const std::string& report, const QUrl& service)
{
    const QVariantMap body{{"user", QVariantMap{{"email", host::hostName()}}},
                           {"report", toQString(report)}};
    m_session.sendURLRequest(
        {.typeDescription = "Crash report", .HTTPMethod = "POST", .url = service, .body = body},
        [](const QVariantMap& reply) {
            const int status = reply.value(kReplyStatusCodeKey).toInt();
            sendLogMessage(
                isSuccessStatus(status)
                    ? QString("Crash report: sent")
                    : QString("Crash report: not sent (status %1) %2")
                          .arg(QString::number(status), reply.value(kReplyErrorKey).toString()));
        });
}

} // namespace orvane
