#include "app/shell/AppDelegate.h"
#include "app/shell/QVISession.h"
#include "app/shell/SessionEndWatcher.h"
#include "app/shell/SingleInstance.h"
#include "platform/ChildProcess.h"
#include "platform/Program.h"
#include "platform/Queues.h"

#include <QApplication>

#include <csignal>

using namespace orvane;

namespace {

/// Ending joins every thread, and one of them may be stuck in a drive that no longer answers.
DelayedWork limitTheTimeToExit()
{
    return Clock::schedule(
        10s, [](const Work& work) { work(); }, [] { std::_Exit(EXIT_SUCCESS); });
}

/// As the bytes they are. Whatever else is on the command line is meant for Qt.
QByteArrayList urlsAmong(int argc, char** argv)
{
    QByteArrayList urls(argv + 1, argv + argc);
    urls.removeIf([](const QByteArray& word) {
        return !word.contains("://") && !word.toLower().startsWith("orvane:");
    });
    return urls;
}

/// It needs no display, so that a script can reach Orvane from cron or over ssh.
bool handOverToRunningInstance(int argc, char** argv, const QByteArrayList& urls)
{
    const QCoreApplication application(argc, argv);
    return SingleInstance::handOver(urls);
}

/// The new process waits for this one's lock.
void relaunch()
{
    const ChildProcess successor(
        {.program = QCoreApplication::applicationFilePath().toStdString(), .detached = true}, {},
        [](const Result<ExitStatus>&) {});
    if (successor.processId() == 0)
        qCritical("Orvane cannot start again.");
}

int runApplication(SingleInstance& instance, const QByteArrayList& launchURLs)
{
    SessionEndWatcher sessionEnd;
    auto delegate = std::make_unique<AppDelegate>();
    sessionEnd.setDelegate(delegate.get());
    QObject::connect(&instance, &SingleInstance::launched, delegate.get(),
                     [&](const QByteArrayList& urls) {
                         if (urls.isEmpty())
                             delegate->showMainWindow();
                         delegate->openURLs(urls);
                     });
    QObject::connect(delegate.get(), &AppDelegate::terminationBegan, &instance,
                     &SingleInstance::stopListening);
    QObject::connect(
        delegate.get(), &AppDelegate::terminated, qApp, [] { QCoreApplication::exit(); },
        Qt::QueuedConnection);

    delegate->openURLs(launchURLs);
    const int status = QApplication::exec();
    if (delegate->rebootOrvane())
        relaunch();

    const DelayedWork limit = limitTheTimeToExit();
    delegate.reset();
    waitForBackgroundWork();
    QVISession::endSession();
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    const QByteArrayList urls = urlsAmong(argc, argv);
    if (handOverToRunningInstance(argc, argv, urls))
        return EXIT_SUCCESS;

    const QApplication application(argc, argv);
    QApplication::setApplicationName(program::bundleName());
    QApplication::setApplicationVersion(program::version());
    QApplication::setDesktopFileName("orvane");
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setQuitLockEnabled(false);

    SingleInstance instance;
    const auto outcome = instance.claim(urls);
    if (!outcome) {
        qCritical("Orvane cannot start: %s", qPrintable(outcome.error().toString()));
        return EXIT_FAILURE;
    }
    return outcome == SingleInstance::Outcome::first ? runApplication(instance, urls)
                                                     : EXIT_SUCCESS;
}
