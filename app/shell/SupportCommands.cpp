#include "app/shell/SupportCommands.h"

#include "app/base/AlertSheet.h"
#include "app/base/AppNotifications.h"
#include "app/base/QVISession.h"
#include "app/shell/console/QVLConsoleWindowController.h"
#include "app/shell/console/QVLProgressWindowController.h"
#include "app/shell/crashes/CrashReporter.h"
#include "app/shell/support/AboutWindowController.h"
#include "app/shell/support/QVIFeedbackController.h"
#include "app/shell/support/QVLSupportWindowController.h"
#include "app/shell/support/SupportSettings.h"
#include "app/shell/updates/QVIUpdateController.h"
#include "platform/Host.h"
#include "platform/Program.h"
#include "platform/Queues.h"
#include "platform/Services.h"

namespace orvane {

namespace {

QVariantMap supportSettings(QVLConsoleWindowController* console)
{
    const auto either = [](const QString& value, const char* standIn) {
        return value.isEmpty() ? QString(standIn) : value;
    };
    const SaveConsoleHistoryBlock save = [console] { return console->saveConsoleHistory(); };
    return {
        {kUserFullNameKey, either(host::userName(), "emptyName")},
        {kUserEmailKey, "emptyEmail"},
        {kBuildNumberKey, either(program::buildNumber(), "emptyVersion")},
        {kShortVersionKey, either(program::version(), "emptyShortVersion")},
        {kSystemVersionKey,
         either(QVISession::sharedSession().operatingSystemVersion(), "emptyMacOSVersion")},
        {kConsoleFilePathKey, QByteArray::fromStdString(console->consoleFilePath())},
        {kSaveConsoleHistoryBlockKey, QVariant::fromValue(save)},
    };
}

} // namespace

SupportCommands::SupportCommands()
    : m_updateController(QVIUpdateController::updateController())
    , m_consoleWindowController(std::make_unique<QVLConsoleWindowController>(tr("Console")))
    , m_supportObserver(NotificationCenter::defaultCenter().observe(
          QVLNotificationShowSupportVC,
          [this](const SupportTopic& topic) { openSupportWindow(topic); }))
{}

SupportCommands::~SupportCommands() = default;

void SupportCommands::start(QWidget* mainWindow)
{
    m_mainWindow = mainWindow;
    m_crashReporter = std::make_unique<CrashReporter>(mainWindow);
}

void SupportCommands::tearDown(Work completion)
{
    runInBackground(m_lifetime.guard([this, done = bindToMain(this, std::move(completion))] {
        m_consoleWindowController->tearDown();
        done();
    }));
}

void SupportCommands::showAboutWindow()
{
    if (!m_aboutWindowController)
        m_aboutWindowController = std::make_unique<AboutWindowController>();
    showWindow(m_aboutWindowController.get());
}

void SupportCommands::checkForUpdates()
{
    m_updateController->checkForUpdates(m_mainWindow);
}

void SupportCommands::showConsole()
{
    showWindow(m_consoleWindowController.get());
}

void SupportCommands::showFeedbackDialog()
{
    if (!supportEmail().isEmpty())
        return QVIFeedbackController::classForApp().showFeedbackDialogWithMessage({});
    showAlert(m_mainWindow, {.messageText = tr("There is nowhere to send feedback."),
                             .informativeText = tr("No support address is set up.")});
}

void SupportCommands::shareConsoleHistory()
{
    m_consoleWindowController->shareConsoleHistory();
}

void SupportCommands::shareSystemInformation()
{
    const QPointer<Sheet> progressWindow =
        new QVLProgressWindowController(tr("Getting System Information..."));
    progressWindow->beginSheet(m_mainWindow);
    m_consoleWindowController->shareSystemInformation([progressWindow](bool) {
        if (progressWindow)
            progressWindow->endSheet(0);
    });
}

void SupportCommands::openSupportWindow(const std::optional<SupportTopic>& topic)
{
    QVariantMap settings = supportSettings(m_consoleWindowController.get());
    if (topic) {
        settings.insert(kSupportUserInfoKey,
                        QVariantMap{{kSupportErrorCodeKey, topic->errorCode},
                                    {kSupportErrorKey, QVariant::fromValue(topic->error)}});
    }

    auto* window = new QVLSupportWindowController(settings);
    m_supportWindows.add(window);
    showWindow(window);
}

} // namespace orvane
