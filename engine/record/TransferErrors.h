#pragma once

#include "platform/Error.h"

#include <cstdint>

namespace orvane {

/// The domain of the program's own errors; their codes are QVLErrorCode.
inline const QString QVLErrorDomain = QStringLiteral("nl.morrowgate.Varne.Orvane.ErrorDomain");
/// The domain of a file that could not be streamed: CouldNotReadData and CouldNotWriteData.
inline const QString kGeneralErrorDomain = QStringLiteral("GeneralErrorDomain");

inline const QString QVLTransferErrorOriginKey = QStringLiteral("Transfer Error Origin");
inline const QString QVLTransferErrorActionKey = QStringLiteral("Transfer Error Action");

enum class QVLErrorCode {
    CouldNotReadData = 1000,
    CouldNotWriteData = 1001,
    CouldNotCountSource = 1002,
    FormatMountedDrive = 10001,
    DriveSync = 10002,
    TransferLogMissing = 20002,
    CatalogMount = 20003,
    CatalogBusy = 20004,
    EmptyFileInfo = 20005,
    CouldNotKeepOldItem = 20006,
    SourceChecksum = 20007,
    DestinationChecksum = 20008,
    ChecksumMismatch = 20009,
    ExistingFileChecksumMismatch = 20010,
    DestinationFull = 20011,
    AlreadyTransferred = 20012,
    EmptyTransfer = 20013,
    DriveUnmounted = 20014,
    MissingDrivers = 20015,
    FirstIncorrectDriver = 20016,
    LastIncorrectDriver = 20021,
    LibraryMoveCancelled = 20024,
    SourceSizeChanged = 20025,
    SameNameOnTape = 20026,
    NotInTapeIndex = 20030,
    NotReadable = 20031,
    NeverVerified = 20032,
    NotVerifiedCancelled = 20033,
    NotVerifiedStopped = 20034,
};

enum class ErrorOrigin { Unknown = 0, Disk = 1, Tape = 2 };
enum class TransferAction { None = 0, Copy = 3, Verify = 4 };

/// What became of one item: one of the named values, or an error by way of fileStatusFor().
enum class FileStatus : std::int64_t {
    NotReached = -1,
    Done = 0,
    UnknownError = 1,
    Duplicate = 17,
    Skipped = 20005,
};

inline constexpr std::int64_t kGeneralStatusBase = 30000;
inline constexpr std::int64_t kPosixStatusBase = 40000;

/// A bare errno is never a status: EEXIST would read as Duplicate.
constexpr FileStatus fileStatusForErrno(int number)
{
    return FileStatus{kPosixStatusBase + number};
}

/// For the codes above 20000.
constexpr FileStatus fileStatusFor(QVLErrorCode code)
{
    return FileStatus{static_cast<int>(code)};
}

FileStatus fileStatusFor(const Error& error);

QString QVLStringFromErrorCode(QVLErrorCode code);
QString QVLStringFromFileStatus(FileStatus status);

/// An error of QVLErrorDomain, for display.
Error programError(QVLErrorCode code, const QString& description, const QString& reason = {});

// Transfer errors also say on which side and during which action they happened.

Error transferErrorWithError(Error error, ErrorOrigin origin, TransferAction action);
Error transferErrorWithPosixCode(int number, ErrorOrigin origin, TransferAction action);
Error transferErrorWithQVLErrorCode(QVLErrorCode code, ErrorOrigin origin, TransferAction action);

ErrorOrigin origin(const Error& error);
QString originDescription(const Error& error);
QString detailedLocalizedDescription(const Error& error);
/// The same for an error on a tape that the drive reports as write-protected, which is why LTFS
/// mounted it read-only.
QString detailedLocalizedDescription(const Error& error, bool isTapeWriteProtected);

/// Whether the source has vanished, or the tape has gone or become read-only, so that copying and
/// verifying cannot go on.
bool invalidatesAction(const Error& error, TransferAction action);

} // namespace orvane
