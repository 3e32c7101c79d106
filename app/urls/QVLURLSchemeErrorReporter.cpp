#include "app/urls/QVLURLSchemeErrorReporter.h"

#include "app/base/AlertSheet.h"
#include "app/urls/URLScheme.h"

#include <QSet>

namespace orvane {

void QVLURLSchemeErrorReporter::reportURLSchemeFailureForType(QVLTransferType type,
                                                              QVLURLSchemeFailureReason reason,
                                                              bool isFinderSender,
                                                              const QString& detail,
                                                              const QString& secondaryDetail)
{
    const QString text = message(type, reason, detail, secondaryDetail);
    if (isFinderSender)
        throwURLSchemeAlertWithMessageText(messageTextForType(type), text);
    else
        logURLSchemeMessage(text);
}

QString QVLURLSchemeErrorReporter::messageTextForType(QVLTransferType type)
{
    switch (type) {
    //: Unable to start retrieve function
    case QVLTransferType::Retrieve: return tr("Cannot start Retrieve");
    //: Unable to start archive function
    case QVLTransferType::Archive: return tr("Cannot start Archive");
    //: Unable to perform (unknown) URL action
    default: return tr("Cannot perform URL action");
    }
}

void QVLURLSchemeErrorReporter::throwURLSchemeAlertWithMessageText(const QString& messageText,
                                                                   const QString& informativeText)
{
    // A file manager may send the same request many times over; one alert tells it.
    static QSet<QString> shown;
    const QString key = messageText + '\n' + informativeText;
    if (shown.contains(key))
        return;
    shown.insert(key);

    //: Cancel button to exit error flow in Orvane URL scheme action
    const QString cancel = tr("Cancel");
    showAlert(nullptr,
              {.messageText = messageText, .informativeText = informativeText, .buttons = {cancel}},
              [key](int) { shown.remove(key); });
}

QString QVLURLSchemeErrorReporter::message(QVLTransferType type, QVLURLSchemeFailureReason reason,
                                           const QString& detail, const QString& secondaryDetail)
{
    const bool isArchive = type == QVLTransferType::Archive;
    switch (reason) {
        using enum QVLURLSchemeFailureReason;
    case noSources:
        //: No Sources for URL Scheme error
        return tr("Cannot create context for URL Scheme because no Sources were provided.");
    case noDestination:
        //: No Destination for URL Scheme error
        return tr("Cannot create context for URL Scheme because no Destination was provided.");
    case noDrives:
        //: No drives for URL Scheme error
        return tr(
            "Cannot create context for URL Scheme because no LTO drives were detected. Connect your hardware, then try again.");
    case driveBusy:
        if (isArchive) {
            //: 'The drive is retrieving' URL Scheme error
            return tr(
                "Cannot create context for URL Scheme because the target drive is retrieving.");
        }
        //: 'The drive is archiving' URL Scheme error
        return tr("Cannot create context for URL Scheme because the target drive is archiving.");
    case incorrectTapeMounted:
        //: %1=verb (archiving/retrieving), %2=current tape, %3=required tape
        return tr("Cannot continue %1 because the incorrect tape is mounted. Eject tape %2, then mount %3.")
            .arg(isArchive ? "archiving" : "retrieving", detail, secondaryDetail);
    case invalidDestinationPath:
        //: Destination path invalid; %1 = path
        return tr("Cannot continue retrieving because the destination path \"%1\" is not a valid folder on disk.")
            .arg(detail);
    case selectionNotFoundOnTape:
        //: Selection not found on tape; %1 = tape name
        return tr("Cannot continue retrieving because the requested files cannot be found on tape %1.")
            .arg(detail);
    case noCandidateDrives:
        //: No candidate drives for archive URL Scheme error
        return tr(
            "Cannot create context for archive URL Scheme because no candidate drives were detected.");
    case tapeNotMounted:
        //: %1=verb (archiving/retrieving), %2=required tape
        return tr("Cannot continue %1 because tape %2 is not mounted. Mount it, then try again.")
            .arg(isArchive ? "archiving" : "retrieving", detail);
    case tapeInDriveNotMounted:
        //: %1=verb (archiving/retrieving), %2=required tape
        return tr("Cannot continue %1 because tape %2 is in a drive but not mounted. Mount it, then try again.")
            .arg(isArchive ? "archiving" : "retrieving", detail);
    case sourcesNotFoundOnDisk:
        //: Archive sources not found on disk
        return tr(
            "Cannot continue archiving because none of the requested source files were found on disk.");
    }
    return {};
}

} // namespace orvane
