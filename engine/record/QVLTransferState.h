#pragma once

#include <QMetaType>
#include <QString>

#include <limits>

namespace orvane {

enum class QVLTransferType { Source = 1, Destination = 2, Archive = 3, Retrieve = 4 };

/// The state of a step, and of the transfer that it belongs to.
enum class QVLTransferState {
    Ready = 0,
    Active = 1,
    Indexing = 2,
    TestDriveMounted = 3,
    AnalyzingTransfer = 4,
    Preparing = 5,
    Copying = 6,
    Verifying = 7,
    AnalyzingResult = 8,
    CleaningUp = 9,
    ReadingDisk = 10,
    Unmounting = 11,
    Unloading = 12,
    ClarivoAnalysis = 13,
    CreateTransferLog = 14,
    CreateMHL = 15,
    UpdateTapeCatalog = 16,
    Success = 17,
    Warnings = 18,
    Cancelling = 19,
    CancelledWithReason = 20, ///< A step stopped for a reason of its own.
    CancelledByUser = 21,     ///< The user answered a question with no.
    Cancelled = 22,
    FatalError = 23,                        ///< A step could not go on.
    Failed = 24,                            ///< The record failed, and says why.
    None = std::numeric_limits<int>::max(), ///< A record that has not started.
};

QString QVLStringFromTransferType(QVLTransferType type);
QString QVLStringFromTransferState(QVLTransferState state);
bool QVLTransferStateShowsEllipsis(QVLTransferState state);

/// Whether a transfer ends in this state.
constexpr bool isFinalState(QVLTransferState state)
{
    using enum QVLTransferState;
    return state >= Success && state <= Failed && state != Cancelling;
}

} // namespace orvane

Q_DECLARE_METATYPE(orvane::QVLTransferState)
