#pragma once

#include "app/shell/crashes/CrashRecorder.h"
#include "app/shell/support/requests/GXURLSessionController.h"

class QWidget;

namespace orvane {

/// Records a crash of this run, and asks whether each crash of earlier runs may be reported. A
/// report is deleted whatever the answer, and unasked while no crash service is set. It lives on
/// the main thread, and must outlive its questions.
class CrashReporter {
    Q_DECLARE_TR_FUNCTIONS(CrashReporter)

public:
    /// The questions are sheets of `window`.
    explicit CrashReporter(QWidget* window);

    static std::string reportsFolder();

private:
    void askToSend(QWidget* window, const std::string& path, const QUrl& service);
    void send(const std::string& report, const QUrl& service);

    GXURLSessionController m_session;
    CrashRecorder m_recorder;
};

} // namespace orvane
