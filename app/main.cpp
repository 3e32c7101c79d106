#include "app/base/QVISession.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/SessionEndWatcher.h"
#include "app/shell/SingleInstance.h"
#include "platform/ChildProcess.h"
#include "platform/Memory.h"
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

/// The command line as the bytes it is, taken before Qt removes its own options.
struct CommandLine {
    CommandLine(int argc, char** argv)
    {
        for (const QByteArray word : std::span(argv, argc).subspan(1)) {
            if (word.contains("://") || word.toLower().startsWith("orvane:"))
                urls << word;
            else
                options.push_back(word.toStdString());
        }
    }

    QByteArrayList urls;
    std::vector<std::string> options;
};

/// It needs no display, so that a script can reach Orvane from cron or over ssh.
bool handOverToRunningInstance(int argc, char** argv, const QByteArrayList& urls)
{
    const QCoreApplication application(argc, argv);
    return SingleInstance::handOver(urls);
}

/// The new process waits for this one's lock.
void relaunch(const std::vector<std::string>& options)
{
    const ChildProcess successor({.program = QCoreApplication::applicationFilePath().toStdString(),
                                  .arguments = options,
                                  .detached = true},
                                 {}, {});
    if (successor.processId() == 0)
        qCritical("Orvane cannot start again.");
}

int runApplication(SingleInstance& instance, const CommandLine& commandLine)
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

    delegate->openURLs(commandLine.urls);
    const int status = QApplication::exec();
    if (delegate->rebootOrvane())
        relaunch(commandLine.options);

    const DelayedWork limit = limitTheTimeToExit();
    delegate.reset();
    waitForBackgroundWork();
    QVISession::endSession();
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    limitFreeMemoryHeld();
    std::signal(SIGPIPE, SIG_IGN);
    const CommandLine commandLine(argc, argv);
    if (handOverToRunningInstance(argc, argv, commandLine.urls))
        return EXIT_SUCCESS;

    const QApplication application(argc, argv);
    QApplication::setApplicationName(program::bundleName());
    QApplication::setApplicationVersion(program::version());
    QApplication::setDesktopFileName("orvane");
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setQuitLockEnabled(false);

    SingleInstance instance;
    const auto outcome = instance.claim(commandLine.urls);
    if (!outcome) {
        qCritical("Orvane cannot start: %s", qPrintable(outcome.error().toString()));
        return EXIT_FAILURE;
    }
    return outcome == SingleInstance::Outcome::first ? runApplication(instance, commandLine)
                                                     : EXIT_SUCCESS;
}
