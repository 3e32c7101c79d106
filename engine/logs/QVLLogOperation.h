#pragma once

#include "engine/logs/QVLLogInfo.h"
#include "engine/steps/QVLOperation.h"

namespace orvane {

/// The base of the steps that write a file about the transfer.
class QVLLogOperation : public QVLOperation {
public:
    using QVLOperation::QVLOperation;

    /// Why the file is missing or incomplete. Read it once the step has run.
    const std::optional<Error>& error() const { return m_error; }

    QString logName() const override { return "Logging"; }
    QString logResults() const override;

protected:
    /// The folder that the step's file goes into.
    virtual std::string directoryPath() const { return QVLLogInfo::transferLogsFolder(); }
    Result<void> createRootDirectory() const;
    virtual bool shouldCreateLogFile() const;
    QVLLogInfo logInfo() const;

    /// Counts an item that has been written.
    void itemLogged();
    /// Logs `message` and the error. A transfer whose papers are missing is no plain Success.
    void reportFailure(const QString& message, const Error& error);
    void logFinished() const;
    /// A quit gives a step a while to finish its file, then cancels it. The step keeps what it has
    /// written as a draft, and fails with this.
    static Error cutOffAtQuit();

private:
    std::optional<Error> m_error;
};

} // namespace orvane
