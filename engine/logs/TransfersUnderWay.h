#pragma once

#include <QString>

#include <string>
#include <vector>

namespace orvane {

class QVITransferInfo;

/// A note on disk of one transfer from the moment it begins to change its destination until it
/// has ended, so that a run that was killed meanwhile is told at the next start. Each note is put
/// in place whole. The transfer controller owns it, on the main thread.
class TransferUnderWay {
public:
    /// Writes nothing yet.
    explicit TransferUnderWay(const QVITransferInfo& record);
    TransferUnderWay(const TransferUnderWay&) = delete;
    TransferUnderWay& operator=(const TransferUnderWay&) = delete;
    /// Keeps the note: a transfer that ends without transferEnded() was cut off.
    ~TransferUnderWay() = default;

    /// Removes the note: the transfer has ended, one way or another.
    void transferEnded();

    // What the transfer is doing.
    static constexpr const char* kCopying = "copying";
    static constexpr const char* kVerifying = "verifying";
    static constexpr const char* kFinishing = "finishing with the tape";
    static constexpr const char* kWritingLog = "writing its log";

    /// Puts the stage in the note, with the time, unless the note says it already.
    void noteStage(const QString& stage);

    static std::string folder();

    /// Says in the console each transfer whose note a run left, and removes the notes. Call it
    /// once as the program starts, before any transfer begins. Returns the lines said.
    static std::vector<QString> reportTransfersCutOff();

private:
    std::string m_path;
    std::string m_head; ///< The lines that do not change.
    QString m_stage;
    bool m_isWritten = false;
};

} // namespace orvane
