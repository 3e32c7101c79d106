#include "app/flows/transfers/TransferRowStates.h"

#include <QCoreApplication>

#include <algorithm>

namespace orvane {

namespace {

using enum QVLTransferState;
using Theme = QVIProgressIndicator::Theme;

constexpr bool kLog = true;
constexpr bool kNoLog = false;
constexpr bool kCancel = true;
constexpr bool kNoCancel = false;

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(TransferRowStates)
};

// clang-format off
constexpr TransferRowState kStates[] = {
    {Ready, QT_TR_NOOP("Queued"), nullptr, Theme::Default, kNoLog, kCancel},
    {Active, QT_TR_NOOP("Active"), nullptr, Theme::Default, kNoLog, kCancel},
    {Indexing, QT_TR_NOOP("Indexing"), QT_TR_NOOP("Indexing %1"), Theme::Default, kNoLog, kCancel},
    {TestDriveMounted, QT_TR_NOOP("Test Drive Mounted"), nullptr, Theme::Default, kNoLog, kCancel},
    {AnalyzingTransfer, QT_TR_NOOP("Checking for duplicates"),
        QT_TR_NOOP("Checking for duplicates %1"), Theme::Default, kNoLog, kCancel},
    {Preparing, QT_TR_NOOP("Preparing"), nullptr, Theme::Default, kNoLog, kCancel},
    {Copying, QT_TR_NOOP("Copying"), QT_TR_NOOP("Copying %1"), Theme::Default, kNoLog, kCancel},
    {Verifying, QT_TR_NOOP("Verifying"), QT_TR_NOOP("Verifying %1"),
        Theme::Default, kNoLog, kCancel},
    {AnalyzingResult, QT_TR_NOOP("Analyzing"), QT_TR_NOOP("Analyzing %1"),
        Theme::Success, kNoLog, kCancel},
    {CleaningUp, QT_TR_NOOP("Cleaning up"), nullptr, Theme::Ignore, kNoLog, kCancel},
    {ReadingDisk, QT_TR_NOOP("Reading"), QT_TR_NOOP("Reading %1"), Theme::Default, kNoLog, kCancel},
    {Unmounting, QT_TR_NOOP("Cleaning up"), nullptr, Theme::Ignore, kNoLog, kNoCancel},
    {Unloading, QT_TR_NOOP("Cleaning up"), nullptr, Theme::Ignore, kNoLog, kNoCancel},
    {ClarivoAnalysis, QT_TR_NOOP("Clarivo Analysis"), QT_TR_NOOP("Clarivo Analysis %1"),
        Theme::Default, kNoLog, kNoCancel},
    {CreateTransferLog, QT_TR_NOOP("Finishing"), nullptr, Theme::Default, kNoLog, kNoCancel},
    {CreateMHL, QT_TR_NOOP("Finishing"), nullptr, Theme::Default, kNoLog, kNoCancel},
    {UpdateTapeCatalog, QT_TR_NOOP("Finishing"), nullptr, Theme::Default, kNoLog, kNoCancel},
    {Success, QT_TR_NOOP("Completed"), nullptr, Theme::Success, kLog, kCancel},
    {Warnings, QT_TR_NOOP("Completed with warnings"), QT_TR_NOOP("Completed with warnings - %1"),
        Theme::Warning, kLog, kCancel},
    {Cancelling, QT_TR_NOOP("Canceling"), nullptr, Theme::Cancel, kNoLog, kNoCancel},
    {CancelledWithReason, QT_TR_NOOP("Canceled"), QT_TR_NOOP("Canceled - %1"),
        Theme::Cancel, kNoLog, kCancel},
    {CancelledByUser, QT_TR_NOOP("Canceled"), QT_TR_NOOP("Canceled - %1"),
        Theme::Cancel, kNoLog, kCancel},
    {Cancelled, QT_TR_NOOP("Canceled"), nullptr, Theme::Cancel, kLog, kCancel},
    {FatalError, QT_TR_NOOP("Failed"), QT_TR_NOOP("Failed - %1"), Theme::Error, kNoLog, kCancel},
    {Failed, QT_TR_NOOP("Failed"), QT_TR_NOOP("Failed - %1"), Theme::Error, kLog, kCancel},
};
// clang-format on

constexpr TransferRowState kUnknownState{None, "", nullptr, Theme::Default, kNoLog, kCancel};

} // namespace

QString TransferRowState::line(const QString& detail) const
{
    return textWithDetail && !detail.isEmpty() ? Texts::tr(textWithDetail).arg(detail)
                                               : Texts::tr(text);
}

const TransferRowState& transferRowState(QVLTransferState state)
{
    const auto* found = std::ranges::find(kStates, state, &TransferRowState::state);
    return found == std::end(kStates) ? kUnknownState : *found;
}

} // namespace orvane
