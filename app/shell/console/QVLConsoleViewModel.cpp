#include "app/shell/console/QVLConsoleViewModel.h"

#include "app/base/QVISession.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/Program.h"
#include "platform/Queues.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "platform/ValueTransformers.h"

#include <unistd.h>

namespace orvane {

namespace {

std::string historyFolder()
{
    return joinPath(places::dataFolder(), ".ConsoleHistory");
}

std::string systemProfilePath()
{
    return joinPath(places::dataFolder(), "system_profile.spx");
}

Result<void> writeHistory(const std::string& path, const QString& text)
{
    return createDirectories(historyFolder()).and_then([&] {
        return writeFileAtomically(path, text.toStdString(), 0600);
    });
}

/// A missing file is older than any other.
std::pair<time_t, long> modificationTime(const std::string& path)
{
    const auto status = linkStatus(path);
    if (!status)
        return {};
    return {status->st_mtim.tv_sec, status->st_mtim.tv_nsec};
}

QString sessionLine(const QString& event)
{
    return QString("--------- %1 %2(%3) Session %4: %5 ---------\n")
        .arg(program::displayName(), program::version(), program::buildNumber(), event,
             QVIDateToStringWithTimeValueTransformer::transformedValue(
                 QDateTime::currentDateTime()));
}

} // namespace

QVLConsoleViewModel::QVLConsoleViewModel()
{
    fetchContent();
    m_observer = NotificationCenter::defaultCenter().observe(kQVLNotificationLoggingInformation,
                                                             [this](const LogLine& line) {
                                                                 appendLogLine(line);
                                                                 sendContent();
                                                             });
}

QVLConsoleViewModel::~QVLConsoleViewModel() = default;

QString QVLConsoleViewModel::consoleOutput() const
{
    const std::scoped_lock lock(m_mutex);
    return m_buffer.text();
}

ConsoleBuffer::Tail QVLConsoleViewModel::outputFrom(qint64 position) const
{
    const std::scoped_lock lock(m_mutex);
    return m_buffer.tailFrom(position);
}

bool QVLConsoleViewModel::saveContent()
{
    const std::scoped_lock saving(m_saveMutex);
    appendWithoutTrimming("\n\n");
    if (!writeHistory(consoleFilePath(), consoleOutput()))
        return false;
    ::unlink(intermediateConsoleFilePath().c_str());
    return true;
}

void QVLConsoleViewModel::tearDown()
{
    appendWithoutTrimming(endDateLine());
    saveContent();
    ::unlink(systemProfilePath().c_str());
}

void QVLConsoleViewModel::shareConsoleHistory()
{
    m_saveQueue.async([this] {
        if (saveContent())
            shareFileAtPath(consoleFilePath(), "Console History");
    });
}

void QVLConsoleViewModel::shareSystemInformation(std::function<void(bool)> completion)
{
    const std::string path = systemProfilePath();
    m_systemProfiler.writeToPath(path, [path, completion = std::move(completion)](bool succeeded) {
        if (completion)
            completion(succeeded);
        shareFileAtPath(path, "System Profile");
    });
}

std::string QVLConsoleViewModel::consoleOutputFileName()
{
    return program::displayName().toStdString() + " Console Output";
}

std::string QVLConsoleViewModel::consoleFilePath()
{
    return joinPath(historyFolder(), consoleOutputFileName() + ".txt");
}

std::string QVLConsoleViewModel::intermediateConsoleFilePath()
{
    return joinPath(historyFolder(), ".intermediateConsoleOutput.txt");
}

QString QVLConsoleViewModel::startDateLine()
{
    const QVISession& session = QVISession::sharedSession();
    return sessionLine("started")
           + QString("            %1 %2 \n\n")
                 .arg(session.hostName(), session.operatingSystemVersion());
}

QString QVLConsoleViewModel::endDateLine()
{
    return '\n' + sessionLine("Quit") + '\n';
}

void QVLConsoleViewModel::shareFileAtPath(const std::string& path, const QString& subject)
{
    desktop::composeMail({.recipient = supportEmail(),
                          .subject = QString("%1 %2 %3 (Build %4)")
                                         .arg(subject, program::displayName(), program::version(),
                                              program::buildNumber()),
                          .body = tr("Hello guys,\n\nI ran into this problem..."),
                          .attachments = {path}});
}

void QVLConsoleViewModel::fetchContent()
{
    // The intermediate file begins with the history, so the newer of the two holds everything.
    std::string newer = intermediateConsoleFilePath();
    std::string older = consoleFilePath();
    if (modificationTime(newer) < modificationTime(older))
        std::swap(newer, older);

    auto history = readFile(newer);
    if (!history)
        history = readFile(older);
    appendWithoutTrimming(toQString(history.value_or("")) + startDateLine());
}

void QVLConsoleViewModel::appendLogLine(const LogLine& logLine)
{
    if (!logLine.description)
        return;
    const QString line = QString("%1 <%2> %3\n")
                             .arg(QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"),
                                  logLine.sender.value_or("..."), *logLine.description);

    m_freshInputReceivedTime = Clock::now();
    if (!m_isIntermediateSaveTimerRunning)
        startIntermediateSaveTimer();

    const std::scoped_lock lock(m_mutex);
    m_freshInputReceived = true;
    m_buffer.appendLine(line);
}

void QVLConsoleViewModel::appendWithoutTrimming(const QString& text)
{
    const std::scoped_lock lock(m_mutex);
    m_buffer.appendWithoutTrimming(text);
}

void QVLConsoleViewModel::startIntermediateSaveTimer()
{
    m_isIntermediateSaveTimerRunning = true;
    m_intermediateSaveTimer =
        runOnMainAfter(kIntermediateSaveInterval, [this] { intermediateSaveTimerFired(); });
}

void QVLConsoleViewModel::intermediateSaveTimerFired()
{
    m_saveQueue.async([this] {
        if (shouldSaveIntermediateContent())
            saveIntermediateContent();
    });

    m_isIntermediateSaveTimerRunning = false;
    if (Clock::now() - m_freshInputReceivedTime < kIntermediateSaveInterval)
        startIntermediateSaveTimer();
}

bool QVLConsoleViewModel::shouldSaveIntermediateContent() const
{
    const std::scoped_lock lock(m_mutex);
    return m_freshInputReceived;
}

bool QVLConsoleViewModel::saveIntermediateContent()
{
    const std::scoped_lock saving(m_saveMutex);
    const QString text = [this] {
        const std::scoped_lock lock(m_mutex);
        m_freshInputReceived = false;
        return m_buffer.text();
    }();

    const std::string path = intermediateConsoleFilePath();
    const Result<void> written = writeHistory(path, text);
    if (!written) {
        systemLog(QString("Failed to write the Intermediate Console Output txt file to %1: %2")
                      .arg(toQString(path), written.error().toString()));
    }
    return written.has_value();
}

} // namespace orvane
