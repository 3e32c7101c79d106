#include "engine/record/TransferErrors.h"

#include <QCoreApplication>

#include <cerrno>
#include <map>

namespace orvane {

namespace {

using enum QVLErrorCode;

constexpr std::int64_t kProgramStatusBase = 20000;

const std::map<QVLErrorCode, const char*> kErrorTexts{
    {CouldNotReadData, "Could not read data"},
    {CouldNotWriteData, "Could not write data"},
    {CouldNotCountSource, "Could not count (source) index"},
    {FormatMountedDrive, "Can't format a mounted drive"},
    {DriveSync, "Can't define the drive sync"},
    {TransferLogMissing, "Transfer Log doesn't exist"},
    {CatalogMount, "Can't mount the Catalog folder"},
    {CatalogBusy, "Can't open the Catalog folder (busy)."},
    {EmptyFileInfo, "Structure that should contain file info is empty"},
    {CouldNotKeepOldItem, "Could not archive origin item on destination with a timestamp"},
    {SourceChecksum, "Couldn't create source checksum"},
    {DestinationChecksum, "Couldn't create destination checksum"},
    {ChecksumMismatch, "Checksum comparison failed"},
    {ExistingFileChecksumMismatch, "File exists, checksum comparison failed"},
    {DestinationFull, "Destination is almost full."},
    {AlreadyTransferred, "Already transferred."},
    {EmptyTransfer, "Transfer is empty."},
    {DriveUnmounted, "Could not start Archive: drive became unmounted"},
    {MissingDrivers, "Missing prerequisite drivers"},
    {LibraryMoveCancelled, "Cancelled tape library Move action (during spanning)"},
    {SourceSizeChanged, "File changed size during the transfer"},
    {SameNameOnTape, "another item has the same name on the tape"},
    {NotInTapeIndex, "Not archived: the tape's index was not written"},
    {NotReadable, "The file could not be read"},
    {NeverVerified, "This copy was never verified when it was archived, and may be incomplete"},
    {NotVerifiedCancelled, "Not verified: the transfer was cancelled"},
    {NotVerifiedStopped, "Not verified: the transfer stopped before this copy was read back"},
};

bool isReadOnlyTape(const Error& error)
{
    return origin(error) == ErrorOrigin::Tape && error.isPosix(EROFS);
}

/// When ltfs dies, the request in flight is aborted and all later ones find nobody connected.
bool isLostTape(const Error& error)
{
    return origin(error) == ErrorOrigin::Tape
           && (error.isPosix(ENOTCONN) || error.isPosix(ECONNABORTED));
}

bool isLostSource(const Error& error)
{
    return origin(error) == ErrorOrigin::Disk
           && error.is(kGeneralErrorDomain, static_cast<int>(CouldNotReadData));
}

/// A retrieve's destination whose disk went away while it was written.
bool isLostDisk(const Error& error)
{
    return origin(error) == ErrorOrigin::Disk && error.isPosix(ENODEV);
}

} // namespace

FileStatus fileStatusFor(const Error& error)
{
    const bool hasProgramCode = error.code > kProgramStatusBase && error.code < kGeneralStatusBase;
    if (hasProgramCode && (error.domain == QVLErrorDomain || error.domain == kPosixErrorDomain))
        return FileStatus{error.code};
    if (error.domain == kPosixErrorDomain)
        return fileStatusForErrno(error.code);
    if (error.domain == kGeneralErrorDomain)
        return FileStatus{kGeneralStatusBase + error.code};
    return FileStatus::UnknownError;
}

QString QVLStringFromErrorCode(QVLErrorCode code)
{
    if (code >= FirstIncorrectDriver && code <= LastIncorrectDriver)
        return "Incorrect driver installed.";
    const auto text = kErrorTexts.find(code);
    return text == kErrorTexts.end() ? "Unknown QVLErrorCode" : text->second;
}

QString QVLStringFromFileStatus(FileStatus status)
{
    const auto number = static_cast<int>(status);
    if (number < 0)
        return status == FileStatus::NotReached ? "Copy process did not reach this file."
                                                : "Copied";
    if (number > kPosixStatusBase)
        return Error::posix(number - kPosixStatusBase).description;
    if (number > kGeneralStatusBase)
        return QVLStringFromErrorCode(static_cast<QVLErrorCode>(number - kGeneralStatusBase));
    if (number > kProgramStatusBase)
        return QVLStringFromErrorCode(QVLErrorCode{number});
    return Error::posix(number).description;
}

Error programError(QVLErrorCode code, const QString& description, const QString& reason)
{
    return {.domain = QVLErrorDomain,
            .code = static_cast<int>(code),
            .description = description,
            .reason = reason};
}

Error transferErrorWithError(Error error, ErrorOrigin origin, TransferAction action)
{
    error.userInfo.insert(QVLTransferErrorOriginKey, static_cast<int>(origin));
    error.userInfo.insert(QVLTransferErrorActionKey, static_cast<int>(action));
    return error;
}

Error transferErrorWithPosixCode(int number, ErrorOrigin origin, TransferAction action)
{
    return transferErrorWithError(Error::posix(number), origin, action);
}

Error transferErrorWithQVLErrorCode(QVLErrorCode code, ErrorOrigin origin, TransferAction action)
{
    Error error{.domain = kPosixErrorDomain,
                .code = static_cast<int>(code),
                .description = QVLStringFromErrorCode(code)};
    return transferErrorWithError(std::move(error), origin, action);
}

ErrorOrigin origin(const Error& error)
{
    return ErrorOrigin{error.userInfo.value(QVLTransferErrorOriginKey).toInt()};
}

QString originDescription(const Error& error)
{
    switch (origin(error)) {
    case ErrorOrigin::Tape: return "Tape";
    case ErrorOrigin::Disk: return "Disk";
    default: return "Unknown";
    }
}

QString detailedLocalizedDescription(const Error& error)
{
    if (isReadOnlyTape(error))
        return QCoreApplication::translate("TransferErrors", "Tape changed to read-only by LTFS");
    if (isLostTape(error))
        return QCoreApplication::translate("TransferErrors", "Lost connection to the Tape");
    if (isLostSource(error))
        return QCoreApplication::translate("TransferErrors", "Lost connection to Source");
    if (isLostDisk(error))
        return QCoreApplication::translate("TransferErrors", "Lost connection to the Disk");
    return error.description;
}

QString detailedLocalizedDescription(const Error& error, bool isTapeWriteProtected)
{
    if (isTapeWriteProtected && isReadOnlyTape(error))
        return QCoreApplication::translate("TransferErrors", "The tape is write-protected");
    return detailedLocalizedDescription(error);
}

bool invalidatesAction(const Error& error, TransferAction action)
{
    if (action != TransferAction::Copy && action != TransferAction::Verify)
        return false;
    return isLostSource(error) || isReadOnlyTape(error) || isLostTape(error) || isLostDisk(error)
           || error.is(QVLErrorDomain, static_cast<int>(DriveUnmounted));
}

} // namespace orvane
