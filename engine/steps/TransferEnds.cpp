#include "engine/steps/TransferEnds.h"

#include "engine/steps/TapeMarks.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "tapekit/drives/QVTLTODrive.h"

#include <QCoreApplication>

#include <array>

#include <sys/stat.h>
#include <sys/syscall.h>

#include <unistd.h>

namespace orvane {

namespace {

/// Whether a folder still opens and lists, as one on a disk that has gone does not.
bool answers(const std::string& folder)
{
    const auto opened = FileDescriptor::open(folder, O_RDONLY | O_DIRECTORY);
    if (!opened) {
        const int number = opened.error().code;
        return number != ENOTCONN && number != ENODEV && number != EIO && number != ENOENT;
    }
    alignas(8) std::array<char, 1024> entries{};
    return ::syscall(SYS_getdents64, opened->get(), entries.data(), entries.size()) >= 0
           || (errno != EIO && errno != ENOTCONN && errno != ENODEV);
}

bool performForm(const std::function<bool()>& form)
{
    return !form || form();
}

} // namespace

TransferEnd::TransferEnd(QVITransferInfo& record, EndRole role, Traits traits)
    : m_record(record)
    , m_role(role)
    , m_origin(traits.origin)
    , m_passage(traits.passage)
    , m_naming(traits.naming)
    , m_marksEveryCopy(traits.marksEveryCopy)
{}

DiskEnd::DiskEnd(QVITransferInfo& record, EndRole role, std::vector<std::string> roots)
    : TransferEnd(record, role, {})
    , m_rootPaths(std::move(roots))
{}

Result<void> DiskEnd::open()
{
    if (role() == EndRole::destination) {
        auto opened = FolderCursor::open(record().destinationRootPath());
        if (!opened)
            return failure(opened.error());
        root() = std::move(*opened);
    }
    m_roots.clear();
    for (const std::string& path : m_rootPaths) {
        struct stat status {};
        const bool isThere = ::stat(path.c_str(), &status) == 0;
        if (isThere || m_missingRootIsLost)
            m_roots.push_back({path, isThere ? std::optional(status.st_dev) : std::nullopt});
    }
    return {};
}

/// A disk's root is made by its path, and then opened.
Result<void> DiskEnd::prepareRoot()
{
    if (const auto created = createDirectories(record().destinationRootPath(), ACCESSPERMS);
        !created)
        return created;
    return open();
}

bool DiskEnd::createFolderForPath(const std::string& /*path*/, const QVIFileInfoStruct* info)
{
    if (!info)
        return true;
    const int error = qvl_createIntermediateDirectories(
        info->isDirectory ? info->destinationPath : parentPath(info->destinationPath));
    if (error != 0)
        record().addError(transferErrorWithPosixCode(error, origin(), TransferAction::Copy));
    return error == 0;
}

/// Until then the copies exist only in memory, and verification would read them from there.
Result<void> DiskEnd::finishCopy() const
{
    return root().flush();
}

/// A disk is gone when the root of its end no longer answers, or is no longer on the device that
/// it was on when the end was opened.
bool DiskEnd::isLost(const std::string& path) const
{
    const auto root = std::ranges::find_if(
        m_roots, [&](const Root& each) { return isAtOrBelow(path, each.path); });
    if (root == m_roots.end())
        return false;
    if (!root->device)
        return true;
    struct stat status {};
    return !answers(root->path) || ::stat(root->path.c_str(), &status) != 0
           || status.st_dev != *root->device;
}

Error DiskEnd::lostError(int errorNumber, TransferAction action) const
{
    if (role() == EndRole::destination)
        return transferErrorWithPosixCode(ENODEV, origin(), action);
    const auto code = QVLErrorCode::CouldNotReadData;
    Error unreadable{.domain = kGeneralErrorDomain,
                     .code = static_cast<int>(code),
                     .description = QVLStringFromErrorCode(code),
                     .reason = Error::posix(errorNumber).description};
    return transferErrorWithError(std::move(unreadable), origin(), action);
}

bool DiskEnd::perform(const EndForms& forms) const
{
    return performForm(role() == EndRole::source ? forms.diskSource : forms.diskDestination);
}

TapeEnd::TapeEnd(QVITransferInfo& record, EndRole role)
    : TransferEnd(record, role,
                  {.origin = ErrorOrigin::Tape,
                   .passage = Passage::direct,
                   .naming = QVLDuplicateArchiver::Side::tape,
                   .marksEveryCopy = true})
{}

/// A tape's root is made through the tape's own. Until the tape's index is written, what is
/// written to it is on the volume alone.
Result<void> TapeEnd::prepareRoot()
{
    if (const auto created = root().createFolder(record().destinationRootPath()); !created)
        return created;
    if (const auto& drive = record().drive())
        drive->setHasUnwrittenIndex(true);
    return {};
}

bool TapeEnd::createFolderForPath(const std::string& path, const QVIFileInfoStruct* /*info*/)
{
    const auto relative = pathRelativeTo(path, parentPath(record().sourceRootPath()));
    return relative
           && (::mkdir(joinPath(record().destinationRootPath(), *relative).c_str(), ACCESSPERMS)
                   == 0
               || errno == EEXIST);
}

bool TapeEnd::isWriteProtected() const
{
    const auto& drive = record().drive();
    return drive && drive->writeProtect();
}

/// The tape is gone when its mount is.
bool TapeEnd::isLost(const std::string& /*path*/) const
{
    return !record().openTapeRoot();
}

Error TapeEnd::lostError(int /*errorNumber*/, TransferAction action) const
{
    return transferErrorWithPosixCode(ENOTCONN, origin(), action);
}

bool TapeEnd::perform(const EndForms& forms) const
{
    return performForm(role() == EndRole::source ? forms.tapeSource : forms.tapeDestination);
}

std::unique_ptr<TapeMarks> TapeEnd::marks(TransferEnds& ends, std::size_t records,
                                          TapeMarksStep step) const
{
    if (role() == EndRole::destination)
        return std::make_unique<MarksOfArchive>(ends, records, std::move(step));
    return std::make_unique<MarksOfRetrieve>(ends, std::move(step));
}

Result<ItemPlace> TransferEnds::locateCopy(FolderCursor& cursor,
                                           const QVIFileInfoStruct& info) const
{
    if (pieces && S_ISREG(info.stat.st_mode))
        return pieces->locatePiece(cursor, info.destinationPath);
    return cursor.locate(info.destinationPath);
}

TransferEnds::TransferEnds(QVITransferInfo& record)
    : m_record(&record)
{
    const bool isArchive = record.type() == QVLTransferType::Archive;
    auto tape =
        std::make_unique<TapeEnd>(record, isArchive ? EndRole::destination : EndRole::source);
    auto disk = std::make_unique<DiskEnd>(
        record, isArchive ? EndRole::source : EndRole::destination,
        isArchive ? record.selection() : QVLFolder::Paths{record.destinationRootPath()});
    m_tape = tape.get();
    m_disk = disk.get();
    if (isArchive) {
        m_source = std::move(disk);
        m_destination = std::move(tape);
    } else {
        m_source = std::move(tape);
        m_destination = std::move(disk);
    }
}

Result<void> TransferEnds::open(bool isForCopy)
{
    auto tapeRoot = m_record->openTapeRoot();
    if (!tapeRoot)
        return failure(tapeRoot.error());
    m_tape->root() = FolderCursor(std::move(*tapeRoot), m_record->tapeMountPath());
    m_disk->setMissingRootIsLost(!isForCopy);
    if (!isForCopy)
        return m_disk->open();
    if (auto prepared = m_destination->prepareRoot(); !prepared) {
        Error error = std::move(prepared.error());
        error.domain = QVLErrorDomain;
        error.reason = QCoreApplication::translate(
            "QVLCopyOperation", "Couldn't create a root directory on the destination.");
        return failure(std::move(error));
    }
    // A disk's root that is the destination was opened as it was made.
    return m_disk == m_source.get() ? m_disk->open() : Result<void>{};
}

void TransferEnds::close()
{
    m_source->root() = FolderCursor();
    m_destination->root() = FolderCursor();
}

Result<TransferEnds> TransferEnds::opened(QVITransferInfo& record)
{
    TransferEnds ends(record);
    if (auto isOpen = ends.open(); !isOpen)
        return failure(isOpen.error());
    return ends;
}

} // namespace orvane
