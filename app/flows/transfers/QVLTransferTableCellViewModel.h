#pragma once

#include "app/base/Alert.h"
#include "app/widgets/QVIProgressIndicator.h"
#include "engine/record/QVLTransferState.h"
#include "platform/Clock.h"

#include <QIcon>

#include <memory>
#include <optional>

namespace orvane {

class QVLTransferController;

/// What the row of one transfer shows, and what its buttons do. The row owns it.
class QVLTransferTableCellViewModel : public QObject {
    Q_OBJECT

public:
    struct Progress {
        double verifyPercent;
        double copyPercent;
        bool isInProgress;
    };

    explicit QVLTransferTableCellViewModel(std::shared_ptr<QVLTransferController> controller);

    const std::shared_ptr<QVLTransferController>& transferController() const
    {
        return m_transferController;
    }

    QIcon image() const;
    QString sourceString() const;
    QString destinationString() const;
    QString pathString() const;

    /// The state line.
    QString subString() const;
    static QString stringForState(QVLTransferState state, const QString& detail,
                                  const QString& dots = {});
    QVIProgressIndicator::Theme progressTheme() const;
    bool hidesLogButton() const;
    bool enablesCancelButton() const;

    /// Nothing until the copy has begun or the transfer has ended, and while there is no total.
    std::optional<Progress> progress() const;
    /// The remaining time and the speed; empty while they are not to be shown.
    QString progressDescription() const;

    /// A transfer that is moving data is cancelled only once the user has said so again. Names its
    /// source and its tape; none for any other transfer.
    std::optional<Alert> cancelConfirmation() const;
    /// Stops a running transfer; any other is removed.
    void cancelPressed();
    void showLogPressed() const;
    /// For the part of a spanning archive, once a later part has told how the archive ended.
    void showSpanningOutcome() { emit stateChanged(); }

signals:
    /// The state line, the theme or the buttons.
    void stateChanged();
    void progressChanged();
    void removeRequested();

private:
    /// What the part of a spanning archive says in place of its own outcome.
    std::optional<QString> spanningLine() const;
    bool isPartOfIncompleteArchive() const;
    void enterState(QVLTransferState state);
    void scheduleEllipsis();
    void updateEllipsis();

    const std::shared_ptr<QVLTransferController> m_transferController;
    bool m_hasProgress = false;
    int m_ellipsisDotCount = 0;
    std::optional<DelayedWork> m_nextEllipsis;
};

} // namespace orvane
