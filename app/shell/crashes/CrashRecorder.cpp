#include "app/shell/crashes/CrashRecorder.h"

#include <array>
#include <atomic>
#include <cstring>

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace orvane {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};
constexpr std::size_t kSignalStackSize = 128 * 1024;

using Frames = std::array<void*, 128>;

std::atomic<const CrashRecorder*> activeRecorder = nullptr;

} // namespace

CrashRecorder::CrashRecorder(std::string reportPath, std::string heading)
    : m_reportPath(std::move(reportPath))
    , m_heading(std::move(heading))
    , m_signalStack(kSignalStackSize)
{
    // The first backtrace loads the unwinder, which a signal handler must not do.
    Frames frames;
    ::backtrace(frames.data(), 1);

    const stack_t stack{.ss_sp = m_signalStack.data(), .ss_size = m_signalStack.size()};
    ::sigaltstack(&stack, &m_earlierStack);

    for (const int signal : kFatalSignals)
        ::sigaction(signal, nullptr, &m_earlierActions[signal]);
    activeRecorder = this;

    struct sigaction action {};
    action.sa_handler = &CrashRecorder::handleSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (const int signal : kFatalSignals)
        ::sigaction(signal, &action, nullptr);
}

CrashRecorder::~CrashRecorder()
{
    for (const auto& [signal, action] : m_earlierActions)
        ::sigaction(signal, &action, nullptr);
    activeRecorder = nullptr;
    ::sigaltstack(&m_earlierStack, nullptr);
}

// The process is damaged from here on: nothing below may allocate or take a lock.

void CrashRecorder::handleSignal(int signal)
{
    if (const CrashRecorder* recorder = activeRecorder) {
        recorder->writeReport(signal);
        ::sigaction(signal, &recorder->m_earlierActions.at(signal), nullptr);
    }
    ::raise(signal);
}

void CrashRecorder::writeReport(int signal) const
{
    const int file = ::open(m_reportPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0)
        return;

    for (const char* text : {m_heading.c_str(), "Signal: SIG", ::sigabbrev_np(signal), "\n\n"}) {
        if (::write(file, text, std::strlen(text)) < 0)
            break;
    }
    Frames frames;
    ::backtrace_symbols_fd(frames.data(), ::backtrace(frames.data(), frames.size()), file);
    ::close(file);
}

} // namespace orvane
