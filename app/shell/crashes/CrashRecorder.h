#pragma once

#include <csignal>
#include <map>
#include <string>
#include <vector>

namespace orvane {

/// While it lives, a fatal signal leaves a report in a file and then takes its usual course. There
/// is one at a time, and it belongs to the main thread.
class CrashRecorder {
public:
    /// The report is `heading`, the signal and the stack of the thread that crashed.
    CrashRecorder(std::string reportPath, std::string heading);
    CrashRecorder(const CrashRecorder&) = delete;
    CrashRecorder& operator=(const CrashRecorder&) = delete;
    ~CrashRecorder();

private:
    static void handleSignal(int signal);
    void writeReport(int signal) const;

    const std::string m_reportPath;
    const std::string m_heading;
    std::map<int, struct sigaction> m_earlierActions;
    std::vector<char>
        m_signalStack; ///< An overflow leaves the handler no room on the thread's own.
    stack_t m_earlierStack{};
};

} // namespace orvane
