#pragma once

#include "app/shell/console/ConsoleBuffer.h"
#include "app/shell/console/QVLSystemProfiler.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/SerialQueue.h"

namespace orvane {

/// The one sink of the program's log lines. It keeps those of this and earlier sessions, saves
/// them, and hands them to the mail program. The console window owns it, on the main thread; its
/// getters, saveContent() and tearDown() are for any thread.
class QVLConsoleViewModel : public QObject {
    Q_OBJECT

public:
    static constexpr auto kIntermediateSaveInterval = 120s;

    /// Loads the history and starts this session in it.
    QVLConsoleViewModel();
    ~QVLConsoleViewModel() override;

    QString consoleOutput() const;
    ConsoleBuffer::Tail outputFrom(qint64 position) const;

    /// Writes the history file, so not on the main thread. Each save leaves a blank line.
    bool saveContent();

    /// Ends the session in the history and saves it, so not on the main thread.
    void tearDown();

    void shareConsoleHistory();

    /// A profile that failed is shared too, after `completion` has heard of it.
    void shareSystemInformation(std::function<void(bool succeeded)> completion);

    static std::string consoleOutputFileName();
    static std::string consoleFilePath();
    static std::string intermediateConsoleFilePath();

signals:
    /// For every line; ask outputFrom() for the news when there is time.
    void updatedContentSignal();

private:
    static QString startDateLine();
    static QString endDateLine();
    static void shareFileAtPath(const std::string& path, const QString& subject);

    void fetchContent();
    void appendLogLine(const LogLine& line);
    void appendWithoutTrimming(const QString& text);
    void sendContent() { emit updatedContentSignal(); }

    void startIntermediateSaveTimer();
    void intermediateSaveTimerFired();
    bool shouldSaveIntermediateContent() const;
    bool saveIntermediateContent();

    mutable std::mutex m_mutex; ///< Guards the buffer and m_freshInputReceived.
    ConsoleBuffer m_buffer;
    bool m_freshInputReceived = false;

    /// Held through a whole save, so that an older text never replaces a newer one.
    std::mutex m_saveMutex;

    Clock::TimePoint m_freshInputReceivedTime;
    bool m_isIntermediateSaveTimerRunning = false;
    DelayedWork m_intermediateSaveTimer;

    QVLSystemProfiler m_systemProfiler;
    NotificationCenter::Token m_observer;
    SerialQueue m_saveQueue{"Console saves"};
};

} // namespace orvane
