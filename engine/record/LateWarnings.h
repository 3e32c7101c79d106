#pragma once

#include "engine/record/QVLTransferState.h"
#include "platform/Error.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace orvane {

class QVITransferInfo;

/// Warnings from work that a step began and that goes on without the transfer, such as a version
/// of the tape's catalogue: one that comes once the transfer log is written, or once the transfer
/// has ended, reaches the log and the row as it would have had it come earlier. The record owns
/// it, and the work keeps it for as long as it may warn; for any thread.
class LateWarnings {
public:
    /// What the transfer ended with, as its log and its row say it.
    struct Outcome {
        QVLTransferState state = QVLTransferState::None;
        QString reason;

        bool operator==(const Outcome&) const = default;
    };
    /// Puts `now` into the transfer log, which says `written`.
    using Amend = std::function<Result<void>(const Outcome& written, const Outcome& now)>;
    /// Shows the outcome in place of the one that the transfer ended with.
    using Show = std::function<void(const Outcome&)>;

    explicit LateWarnings(QVITransferInfo& record);
    LateWarnings(const LateWarnings&) = delete;
    LateWarnings& operator=(const LateWarnings&) = delete;

    /// QVITransferInfo::turnSuccessIntoWarnings() while the transfer lasts, and the same change of
    /// the outcome once it has ended.
    void turnSuccessIntoWarnings(const Error& error);

    /// By the log step, once the log is in place and says `written`.
    void logWritten(const Outcome& written, Amend amend);

    /// Keeps what holds back a part of that work, which would slow down the steps after the one
    /// that began it, until end().
    void holdUntilEnd(std::shared_ptr<const void> hold);

    /// By the record's owner, once its outcome is final and before it shows it; later warnings go
    /// to `show`, and what was held goes on. The record may go then.
    void end(Show show);

private:
    void amendLocked();

    std::mutex m_mutex;
    QVITransferInfo* m_record;
    Outcome m_outcome; ///< Once ended.
    std::optional<Outcome> m_written;
    Amend m_amend;
    Show m_show;
    std::vector<std::shared_ptr<const void>> m_holds;
};

} // namespace orvane
