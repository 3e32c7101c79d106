#include "app/shell/AppDelegate.h"
#include "app/shell/QVISession.h"
#include "app/shell/SessionEndWatcher.h"
#include "app/shell/SingleInstance.h"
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

int runApplication(SingleInstance& instance)
{
    SessionEndWatcher sessionEnd;
    auto delegate = std::make_unique<AppDelegate>();
    sessionEnd.setDelegate(delegate.get());
    QObject::connect(&instance, &SingleInstance::launched, delegate.get(),
                     &AppDelegate::showMainWindow);
    QObject::connect(delegate.get(), &AppDelegate::terminationBegan, &instance,
                     &SingleInstance::stopListening);
    QObject::connect(
        delegate.get(), &AppDelegate::terminated, qApp, [] { QCoreApplication::exit(); },
        Qt::QueuedConnection);

    const int status = QApplication::exec();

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
    const QApplication application(argc, argv);
    QApplication::setApplicationName(program::bundleName());
    QApplication::setApplicationVersion(program::version());
    QApplication::setDesktopFileName("orvane");
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setQuitLockEnabled(false);

    SingleInstance instance;
    const auto outcome = instance.claim({});
    if (!outcome) {
        qCritical("Orvane cannot start: %s", qPrintable(outcome.error().toString()));
        return EXIT_FAILURE;
    }
    return outcome == SingleInstance::Outcome::first ? runApplication(instance) : EXIT_SUCCESS;
}
