#pragma once

#include "app/base/QVLFlowItemViewModel.h"
#include "app/drives/base/SpanningInfo.h"
#include "platform/Error.h"
#include "tapekit/base/QVTLTODriveCommand.h"

#include <memory>
#include <optional>

Q_MOC_INCLUDE("tapekit/drives/QVTLTODrive.h")

namespace orvane {

class QVITransferInfo;
class QVLFolder;
class QVLTransferArrayController;
class QVLTransferController;
class QVTLTODrive;
class QVTLTODriveManager;
struct QVTLTOCommandOutputLine;

/// The last step of a flow: its transfers (QVLType::Archive or QVLType::Retrieve), which this owns.
/// When an archive has filled a tape, it asks for the next one and runs the drive commands that
/// the change of tapes needs. The drive manager must outlive it.
class QVLTransfersViewModel : public QVLFlowItemViewModel {
    Q_OBJECT

public:
    using Drive = std::shared_ptr<QVTLTODrive>;

    QVLTransfersViewModel(QVLType type, QVTLTODriveManager& driveManager);
    ~QVLTransfersViewModel() override;

    const std::vector<std::shared_ptr<QVLTransferController>>& transferControllers() const;
    bool containsContent() const { return !transferControllers().empty(); }
    /// Whether a transfer is running.
    bool isActive() const;

    /// Appends a transfer. Any thread may call this; from another than the main one it is queued.
    void generateTransferForSourceFolder(const std::shared_ptr<QVLFolder>& source,
                                         const std::shared_ptr<QVLFolder>& destination,
                                         bool shouldStart = true);
    void removeTransferController(const QVLTransferController* controller);
    /// Cancels the transfers whose source or destination root contains the path.
    void cancelTransfersWithPath(const std::string& path);
    /// For the quit, as QVLTransferController::endForQuit() says. `whenIdle` runs from the main
    /// queue, once every transfer has cleaned up.
    void cancelAllTransfers(std::function<void()> whenIdle = {});

    // Spanning

    /// Starts the next part, on the tape that is now mounted.
    void continueSpanningTransferWithInfo(const SpanningInfo& info);
    /// Ends the archive of `info` on the tapes that it has: the items that are left reach none.
    void cancelSpanningTransfer(const SpanningInfo& info);
    /// Runs, on the drive of `info`, the command whose number is under kQVTLTOLTFSCommandTypeKey:
    /// Mount, Format, or Unmount, which also ejects. Any other command is ignored. The command's
    /// arguments are those of `request` and of `info`, whose entries win.
    void performActionForCommandWithInfo(const SpanningInfo& info, QVariantMap request);
    static QVariantMap mountArgumentsForDrive(const QVTLTODrive& drive,
                                              const QVariantMap& spanningArguments);

signals:
    /// The rows that were added or changed, and those that were removed.
    void updatedContent(const QList<int>& rows);
    void removedContent(const QList<int>& rows);

    /// An archive needs the next tape. Answer by continuing or by cancelling the spanning.
    void transferCompletedSpanningPart(const orvane::SpanningInfo& info);
    /// A spanning archive has ended, so that the rows of its earlier parts say how.
    void spanningEnded();

    // What performActionForCommandWithInfo() reports. Each output line gives the first two.

    void commandLineErrorOutput(const std::shared_ptr<orvane::QVTLTODrive>& drive,
                                orvane::QVTLTODriveCommand command,
                                const std::optional<orvane::Error>& error);
    void commandLineOutput(const std::shared_ptr<orvane::QVTLTODrive>& drive,
                           orvane::QVTLTODriveCommand command, const QString& text);
    /// Every failure has an error.
    void commandLineCompletedOutput(const std::shared_ptr<orvane::QVTLTODrive>& drive,
                                    orvane::QVTLTODriveCommand command,
                                    const std::optional<orvane::Error>& error);

private:
    void requestNextTape(const QVITransferInfo& transfer);
    void reportIfIdle();

    void unmountDrive(const Drive& drive);
    std::function<void(const QVTLTOCommandOutputLine&)> outputBlock(const Drive& drive,
                                                                    QVTLTODriveCommand command);
    Completion<> completionBlock(const Drive& drive, QVTLTODriveCommand command);
    void receivedCommand(QVTLTODriveCommand command, const QVTLTOCommandOutputLine& line,
                         const Drive& drive);

    QVTLTODriveManager& m_driveManager;
    std::vector<std::function<void()>> m_idleBlocks;
    std::unique_ptr<QVLTransferArrayController> m_transferArrayController;
};

} // namespace orvane
