#pragma once

#include "engine/record/QVLTransferState.h"

#include <QCoreApplication>

namespace orvane {

enum class QVLURLSchemeFailureReason {
    noSources = 0,
    noDestination = 1,
    noDrives = 2,
    driveBusy = 3,               ///< With a transfer of the other kind.
    incorrectTapeMounted = 4,    ///< Details: the mounted tape, and the one asked for.
    invalidDestinationPath = 5,  ///< Detail: the path.
    selectionNotFoundOnTape = 6, ///< Detail: the tape.
    noCandidateDrives = 7,
    sourcesNotFoundOnDisk = 8,
    tapeNotMounted = 9,         ///< No tape is mounted. Detail: the tape asked for.
    tapeInDriveNotMounted = 10, ///< The tape asked for sits in a drive unmounted. Detail: it.
};

/// Says why a flow refuses a transfer that came as a URL: in an alert when a file manager sent it,
/// and otherwise in the console. For the main thread.
class QVLURLSchemeErrorReporter {
    Q_DECLARE_TR_FUNCTIONS(QVLURLSchemeErrorReporter)

public:
    QVLURLSchemeErrorReporter() = delete;

    static void reportURLSchemeFailureForType(QVLTransferType type,
                                              QVLURLSchemeFailureReason reason, bool isFinderSender,
                                              const QString& detail = {},
                                              const QString& secondaryDetail = {});

    /// The alert's title.
    static QString messageTextForType(QVLTransferType type);
    static void throwURLSchemeAlertWithMessageText(const QString& messageText,
                                                   const QString& informativeText);

private:
    static QString message(QVLTransferType type, QVLURLSchemeFailureReason reason,
                           const QString& detail, const QString& secondaryDetail);
};

} // namespace orvane
