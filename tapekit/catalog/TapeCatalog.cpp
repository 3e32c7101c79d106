#include "tapekit/catalog/TapeCatalog.h"

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "tapekit/catalog/CatalogElements.h"
#include "tapekit/catalog/CatalogHistory.h"
#include "tapekit/catalog/CatalogMirror.h"
#include "tapekit/catalog/FolderIcon.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tapekit/catalog/QVLCatalogMountController.h"
#include "tapekit/content/HiddenNames.h"
#include "tapekit/content/QVTLTFSFileItem.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <sys/stat.h>

namespace orvane::catalog {
namespace {

using Part = WorkFolder::Part;

std::optional<dev_t> deviceOf(const std::string& path)
{
    const auto status = linkStatus(path);
    return status ? std::optional(status->st_dev) : std::nullopt;
}

/// Swaps the two folders in one step, where the file system can.
Result<void> exchangeFolders(const std::string& from, const std::string& to)
{
    return checkSystemCall(
        ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE), to);
}

bool cannotExchange(const Error& error)
{
    return error.isPosix(EINVAL) || error.isPosix(ENOSYS) || error.isPosix(EOPNOTSUPP);
}

void removeLeftover(const std::string& path)
{
    if (const auto removed = removeRecursively(path); !removed)
        logFailure("Error removing an element", removed.error());
}

/// Finishes a swap that the program did not see end, or undoes it: the folder in the catalogue's
/// place tells which of the two catalogues is there, whatever step the swap was at. The old one,
/// when it is out of its place, moves into the history if it was whole, and goes otherwise.
void recoverSwap(const std::string& catalogPath)
{
    StoredState stored = readState(catalogPath);
    if (!stored.swap)
        return;
    const StoredState::Swap swap = *stored.swap;
    const std::string written = WorkFolder::pathOf(catalogPath, Part::Writing);
    const std::string setAside = WorkFolder::pathOf(catalogPath, Part::SetAside);
    // Two renames cut between them leave the place empty.
    if (!itemExists(catalogPath)) {
        const std::string& whole = isDirectory(written) ? written : setAside;
        if (isDirectory(whole)) {
            if (const auto moved = renameWithoutReplacing(whole, catalogPath); !moved)
                logFailure("Error putting a written catalogue in place", moved.error());
        }
    }
    const auto inPlace = linkStatus(catalogPath);
    if (inPlace && inPlace->st_dev == swap.device && inPlace->st_ino == swap.inode) {
        for (const std::string& old : {written, setAside}) {
            if (!isDirectory(old))
                continue;
            if (!stored.state.isWhole() || swap.oldStamp.empty()) {
                removeLeftover(old);
                continue;
            }
            if (const auto kept = keepInHistory(old, catalogPath, swap.oldStamp); !kept) {
                logFailure("Error keeping the catalogue's earlier version", kept.error());
                removeLeftover(old);
            }
        }
        stored = {.state = CatalogState::after(swap.incoming)};
    } else {
        // The new one never came into place.
        if (isDirectory(written))
            removeLeftover(written);
        stored.swap.reset();
    }
    if (const auto kept = storeState(catalogPath, stored); !kept)
        logFailure("Error keeping the catalogue's state", kept.error());
}

} // namespace

bool LinkSupport::takesLinks(dev_t device) const
{
    const std::scoped_lock lock(m_mutex);
    return !m_without.contains(device);
}

void LinkSupport::sawNoLinks(dev_t device, const Error& error)
{
    const std::scoped_lock lock(m_mutex);
    if (m_without.insert(device).second)
        systemLog(QString("QVLCatalogManager The folder of the catalogues is on a file system "
                          "without hard links (%1), so each earlier version of a catalogue is "
                          "written out whole, which takes longer.")
                      .arg(error.toString()));
}

TapeCatalog::TapeCatalog(std::string catalogPath, SharedCatalogState& shared)
    : m_path(std::move(catalogPath))
    , m_shared(shared)
    , m_stored(readState(m_path))
{}

CatalogState TapeCatalog::state() const
{
    CatalogState state = stored().state;
    if (stored().swap)
        state.kind = CatalogState::Kind::Swapping;
    // A whole one is kept as no state at all.
    if (state.kind == CatalogState::Kind::Whole && !isDirectory(m_path))
        state.kind = CatalogState::Kind::None;
    return state;
}

StoredState TapeCatalog::stored() const
{
    const std::scoped_lock lock(m_stateMutex);
    return m_stored;
}

void TapeCatalog::setState(StoredState stored)
{
    if (const auto kept = storeState(m_path, stored); !kept)
        logFailure("Error keeping the catalogue's state", kept.error());
    {
        const std::scoped_lock lock(m_stateMutex);
        m_stored = std::move(stored);
    }
    if (m_shared.stateChanged)
        m_shared.stateChanged(m_path, state());
}

CatalogState TapeCatalog::beginChange()
{
    CatalogState before = state();
    CatalogState updating = before;
    updating.kind = CatalogState::Kind::Updating;
    setState({.state = std::move(updating)});
    return before;
}

void TapeCatalog::endChange(const CatalogState& before, const CatalogWrite& written,
                            const MadeAgain& madeAgain)
{
    using Kind = CatalogState::Kind;
    CatalogState after;
    after.lacks = before.lacks;
    for (const auto& [folder, whole] : madeAgain)
        after.lacks.forgetFolder(folder, whole);
    after.lacks.merge(written);
    // What an update that the program did not see end left undone is known to no one.
    after.kind = before.kind == Kind::CutShort || before.kind == Kind::Updating ? Kind::CutShort
                 : after.lacks.isUpToDate()                                     ? Kind::Whole
                                                                                : Kind::Lacking;
    after.lacks = CatalogState::after(after.lacks).lacks; // without the version's outcome
    setState({.state = std::move(after)});
}

TapeCatalog::~TapeCatalog()
{
    finish();
}

Result<CatalogWrite> TapeCatalog::update(const QVTLTFSFileItem& tapeRoot,
                                         const std::unordered_set<std::string>& changedFolders,
                                         const std::unordered_set<std::string>& rewrittenFolders,
                                         const std::function<void()>& onLeaf)
{
    const std::scoped_lock lock(m_mutex);
    const auto use = useWork();
    if (!isDirectory(m_path)) {
        const CatalogSnapshot tape(tapeRoot);
        return writeAside(tape, onLeaf).transform([&](CatalogWrite written) {
            return swapIn(std::move(written), tape.root().hasChildren());
        });
    }
    // The catalogue as it stands is a state of the tape only when it is whole.
    const bool isState = state().isWhole();
    CatalogWrite written;
    // Holds the versions in the making, this one's and those that earlier writes began, while the
    // work after this write goes on; let go of on the way out unless the result takes it.
    auto hold = m_holds->hold();
    if (isState)
        written.versionMissed = startVersion();
    const CatalogState before = beginChange();

    MadeAgain madeAgain;
    auto updated = openFolder(m_path, Missing::Fail).transform([&](const Directory& mirror) {
        const auto beforeChange = [&](const std::string& path, bool whole) {
            settle(path, whole);
            madeAgain.emplace_back(pathRelativeTo(path, m_path).value_or(path), whole);
        };
        written.merge(updateContent(tapeRoot, mirror, m_path, changedFolders, rewrittenFolders,
                                    onLeaf, beforeChange, &m_shared.faults));
        if (tapeRoot.hasChildren())
            setFolderIcon(m_path, QVLCatalogMountController::tapeImage());
        markWritten();
        return std::move(written);
    });
    endChange(before, updated.value_or(CatalogWrite()), madeAgain);
    if (updated && !updated->versionMissed && isState && !m_versions.empty())
        updated->version = m_versions.back()->outcome();
    if (updated && !m_versions.empty())
        updated->versionHold = std::move(hold);
    return updated;
}

Result<CatalogWrite> TapeCatalog::rewrite(const CatalogSnapshot& tape,
                                          const std::function<void()>& onLeaf)
{
    const std::scoped_lock lock(m_mutex);
    const auto use = useWork();
    return writeAside(tape, onLeaf).transform([&](CatalogWrite written) {
        return swapIn(std::move(written), tape.root().hasChildren());
    });
}

Result<void> TapeCatalog::keepInHistory()
{
    const std::scoped_lock lock(m_mutex);
    waitForVersions();
    if (!isDirectory(m_path))
        return {};
    const auto use = useWork();
    if (!state().isWhole()) {
        // Not a state of the tape: nothing to keep.
        auto removed = removeRecursively(m_path);
        if (removed)
            setState({});
        return removed;
    }
    const auto stamp = timestamp(m_path);
    if (!stamp)
        return failure(stamp.error());
    // Icons are kept by path, so the version has none; the old path is the one to clear.
    removeFolderIcon(m_path);
    return catalog::keepInHistory(m_path, m_path, *stamp, &m_shared.faults)
        .transform([](const std::string&) {});
}

void TapeCatalog::finish()
{
    const std::scoped_lock lock(m_mutex);
    waitForVersions();
}

void TapeCatalog::waitForVersions()
{
    for (const auto& version : m_versions)
        std::ignore = version->wait(); // each logs its own failure
    m_versions.clear();
}

/// Writes the catalogue whole into the work folder, where nobody takes it for one.
Result<CatalogWrite> TapeCatalog::writeAside(const CatalogSnapshot& tape,
                                             const std::function<void()>& onLeaf)
{
    if (itemExists(m_path) && !isDirectory(m_path)) // not ours to replace
        return posixFailure(ENOTDIR, m_path);
    const std::string aside = WorkFolder::pathOf(m_path, Part::Writing);
    auto prepared = m_shared.work.prepare(m_path, Part::Writing).and_then([&] {
        // What an earlier write of this run that could not be put in place left.
        return removeRecursively(aside);
    });
    auto opened = prepared.and_then([&] { return openFolder(aside, Missing::Create); });
    if (!opened) {
        logFailure("Error writing the catalogue", opened.error());
        return failure(opened.error());
    }
    return mirrorContent(tape, *opened, onLeaf, Taken::NameMet, &m_shared.faults);
}

/// Puts the catalogue that writeAside() made in the place of the one there, which moves into the
/// history, or is dropped when it is not whole or the history cannot take it. One that the disk
/// had no room for is dropped instead, and the one there stays.
///
/// The swap is a transaction that no single failure or kill leaves without a catalogue: its state
/// names the new one's folder from before the swap until the old one is in the history or gone,
/// which tells the next start which of the two is in place (recoverSwap()).
CatalogWrite TapeCatalog::swapIn(CatalogWrite written, bool hasContent)
{
    const std::string aside = WorkFolder::pathOf(m_path, Part::Writing);
    const StoredState before = stored();
    const bool isState = before.state.isWhole() && !before.swap;
    const auto stamp = timestamp(m_path);
    // One that a full disk cut short says far less than the one there, which stays as it is.
    const std::optional<Error> cutShort = itemExists(m_path) ? written.lackOfRoom() : std::nullopt;

    const auto putInPlace = [&]() -> Result<std::string> {
        const auto incoming = linkStatus(aside);
        if (!incoming)
            return failure(incoming.error());
        setState({.state = before.state,
                  .swap = StoredState::Swap{.incoming = CatalogState::after(written).lacks,
                                            .device = incoming->st_dev,
                                            .inode = incoming->st_ino,
                                            .oldStamp = stamp.value_or(std::string())}});
        if (!itemExists(m_path))
            return renameWithoutReplacing(aside, m_path).transform([] { return std::string(); });
        const int refused =
            m_shared.faults.check(faults::Write::Exchange, lastPathComponent(m_path));
        auto exchanged =
            refused != 0 ? posixFailure(refused, m_path) : exchangeFolders(aside, m_path);
        if (exchanged)
            return aside;
        if (!cannotExchange(exchanged.error()))
            return failure(exchanged.error());
        // Two renames, the old one set aside until the new one is in its place.
        const std::string setAside = WorkFolder::pathOf(m_path, Part::SetAside);
        auto setOff = m_shared.work.prepare(m_path, Part::SetAside).and_then([&] {
            return renameWithoutReplacing(m_path, setAside);
        });
        if (!setOff)
            return failure(setOff.error());
        const int fault =
            m_shared.faults.check(faults::Write::PutInPlace, lastPathComponent(m_path));
        auto swapped =
            fault != 0 ? posixFailure(fault, m_path) : renameWithoutReplacing(aside, m_path);
        if (swapped)
            return setAside;
        // The old one goes back into its place; should that fail too, the next start puts
        // whichever it finds there.
        if (auto back = renameWithoutReplacing(setAside, m_path); !back)
            logFailure("Error putting the catalogue back in place", back.error());
        return failure(swapped.error());
    };

    const auto old = cutShort ? Result<std::string>(failure(*cutShort)) : putInPlace();
    if (!old) {
        if (!cutShort)
            logFailure("Error putting the catalogue in place", old.error());
        CatalogWrite notWritten;
        notWritten.addLack({}, old.error());
        if (itemExists(WorkFolder::pathOf(m_path, Part::SetAside))) {
            // Neither in its place: the next start puts one there.
            notWritten.versionMissed = old.error();
            return notWritten;
        }
        if (const auto removed = removeRecursively(aside); !removed)
            logFailure("Error removing an element", removed.error());
        if (stored().swap)
            setState({.state = before.state});
        return notWritten;
    }
    if (!old->empty()) {
        const auto kept = !isState ? Result<std::string>(failure(Error()))
                          : stamp  ? catalog::keepInHistory(*old, m_path, *stamp, &m_shared.faults)
                                   : Result<std::string>(failure(stamp.error()));
        if (isState && !kept) {
            logFailure("Error keeping the catalogue's earlier version", kept.error());
            written.versionMissed = kept.error();
        }
        if (!kept) {
            // The versions in the making read it until they are whole.
            waitForVersions();
            if (const auto removed = removeRecursively(*old); !removed)
                logFailure("Error removing an element", removed.error());
        }
    }
    setState({.state = CatalogState::after(written)});
    if (hasContent)
        setFolderIcon(m_path, QVLCatalogMountController::tapeImage());
    else
        removeFolderIcon(m_path);
    markWritten();
    return written;
}

/// The catalogue folder's time tells when its state was made, which names its version.
void TapeCatalog::markWritten()
{
    if (::utimensat(AT_FDCWD, m_path.c_str(), nullptr, AT_SYMLINK_NOFOLLOW) != 0)
        logFailure("Error setting attributes", Error::posix(errno, m_path));
}

/// Starts the version of the catalogue as it is, and says why there is none when there is none.
std::optional<Error> TapeCatalog::startVersion()
{
    std::erase_if(m_versions, [](const auto& version) { return version->isDone(); });
    auto place = placeVersion();
    auto started = place.and_then([&](VersionPlace& where) {
        const dev_t device = deviceOf(parentPath(where.workPath)).value_or(0);
        where.links = m_shared.links.takesLinks(device);
        // The version uses the work folder until it is in the history or gone.
        auto use = std::make_shared<WorkFolder::Use>(useWork());
        return VersionCopy::start(
            std::move(where),
            [this, device](const Error& error) { m_shared.links.sawNoLinks(device, error); },
            [use] { *use = WorkFolder::Use(); }, m_holds);
    });
    if (!started) {
        logFailure("Error keeping the catalogue's earlier version", started.error());
        return started.error();
    }
    m_versions.push_back(*std::move(started));
    return std::nullopt;
}

/// Where the next version is made and kept. A version is made beside the tapes' folders, where
/// links to the catalogue's files can be made, and must then move into the history, which only a
/// history on the same file system allows: that is made sure of before anything is copied.
Result<VersionPlace> TapeCatalog::placeVersion()
{
    VersionPlace place{
        .catalogPath = m_path, .historyPath = historyPath(m_path), .faults = &m_shared.faults};
    auto stamp = timestamp(m_path);
    if (!stamp)
        return failure(stamp.error());
    place.stamp = *stamp;
    if (auto created = createDirectories(place.historyPath); !created)
        return failure(created.error());
    if (!isDirectory(place.historyPath))
        return posixFailure(ENOTDIR, place.historyPath);
    if (const auto hidden = setHidden(place.historyPath, true); !hidden)
        logFailure("Error updating hidden names", hidden.error());
    if (auto prepared = m_shared.work.prepare(m_path, Part::Versions); !prepared)
        return failure(prepared.error());
    const std::string work = WorkFolder::partPath(m_path, Part::Versions);
    const auto device = deviceOf(work);
    if (!device || device != deviceOf(place.historyPath)
        || m_shared.faults.check(faults::Write::IntoHistory, lastPathComponent(m_path)) == EXDEV)
        return posixFailure(EXDEV, place.historyPath);
    const std::string name = lastPathComponent(m_path);
    place.workPath = joinPath(work, name);
    for (int number = 2; itemExists(place.workPath); ++number)
        place.workPath = joinPath(work, name + ' ' + std::to_string(number));
    return place;
}

WorkFolder::Use TapeCatalog::useWork()
{
    return m_shared.work.use(parentPath(m_path));
}

void TapeCatalog::settle(const std::string& path, bool whole)
{
    for (const auto& version : m_versions) {
        // A version that fails says so itself when it ends; the catalogue goes on.
        std::ignore = version->settle(path, whole);
    }
}

TapeCatalogs::~TapeCatalogs()
{
    finish();
}

TapeCatalog& TapeCatalogs::forTape(const TapeIdentity& tape)
{
    return atPath(QVLCatalogManager::catalogPathForTape(tape));
}

TapeCatalog& TapeCatalogs::atPath(std::string path)
{
    recoverRoot(parentPath(path));
    const std::scoped_lock lock(m_mutex);
    auto& catalog = m_catalogs[path];
    if (!catalog)
        catalog = std::make_unique<TapeCatalog>(std::move(path), m_shared);
    return *catalog;
}

void TapeCatalogs::recover()
{
    const std::string root = QVLCatalogManager::catalogsRootPath();
    recoverRoot(root);
    // Said before anyone reads a catalogue through the volume, or a tape's tile speaks of it.
    for (const std::string& name : listDirectory(joinPath(root, std::string(kCatalogStatesName)))
                                       .value_or(std::vector<std::string>())) {
        const CatalogState state = atPath(joinPath(root, name)).state();
        if (state.isIncomplete())
            sendLogMessage(QCoreApplication::translate("CatalogState",
                                                       "The catalogue “%1” is incomplete. %2 %3")
                               .arg(toQString(name), state.describe(), state.whatToDo()),
                           "QVLCatalogManager");
    }
}

void TapeCatalogs::setStateObserver(StateChanged observer)
{
    m_shared.stateChanged = std::move(observer);
}

/// Before the first write in the root of this run: finishes or undoes each swap that the program
/// did not see end, then lets the work folder clear what else it left.
void TapeCatalogs::recoverRoot(const std::string& root)
{
    const std::scoped_lock lock(m_recovering);
    if (!m_recovered.insert(root).second)
        return;
    const std::string states = joinPath(root, std::string(kCatalogStatesName));
    for (const std::string& name : listDirectory(states).value_or(std::vector<std::string>()))
        recoverSwap(joinPath(root, name));
    m_shared.work.recover(root);
    // The marks of updates cut short, in the layout before the states.
    const std::string marks = WorkFolder::partPath(joinPath(root, "-"), Part::Updating);
    for (const std::string& name : listDirectory(marks).value_or(std::vector<std::string>())) {
        const std::string catalogPath = joinPath(root, name);
        StoredState cutShort = readState(catalogPath);
        cutShort.state.kind = CatalogState::Kind::CutShort;
        if (const auto kept = storeState(catalogPath, cutShort); !kept)
            logFailure("Error keeping the catalogue's state", kept.error());
        else
            m_shared.work.unmark(catalogPath, Part::Updating);
    }
}

Result<void> TapeCatalogs::retireCatalogsOfTape(const TapeIdentity& tape)
{
    Result<void> result;
    for (std::string& path : QVLCatalogManager::catalogsOfTape(tape.name, tape.barcode)) {
        if (auto moved = atPath(std::move(path)).keepInHistory(); !moved && result)
            result = std::move(moved);
    }
    return result;
}

Result<void> TapeCatalogs::renameCatalogFolder(const QString& barcode, const QString& oldName,
                                               const QString& newName)
{
    TapeCatalog& from = forTape({.name = oldName, .barcode = barcode});
    TapeCatalog& to = forTape({.name = newName, .barcode = barcode});
    if (&from == &to)
        return {};
    const std::scoped_lock lock(from.m_mutex, to.m_mutex, m_pools);
    // A version that is still being made would go into the history of the old name.
    from.waitForVersions();
    to.waitForVersions();
    auto renamed = QVLCatalogManager::renameCatalogFolderForDriveBarcode(barcode, oldName, newName);
    // What the catalogue lacks, it lacks under its new name.
    if (renamed && isDirectory(to.path()) && !itemExists(from.path())) {
        to.setState(from.stored());
        from.setState({});
    }
    return renamed;
}

Result<void> TapeCatalogs::addToMediaPool(const QString& pool, const TapeIdentity& tape)
{
    const std::scoped_lock lock(m_pools);
    return QVLCatalogManager::createMediaPoolWithName(pool).and_then([&]() -> Result<void> {
        auto linked =
            QVLCatalogManager::updateMediaPool(pool, QVLCatalogManager::catalogPathForTape(tape));
        if (!linked && linked.error().isPosix(EEXIST)) // an earlier pass linked it
            return {};
        return linked;
    });
}

void TapeCatalogs::finish()
{
    const std::scoped_lock lock(m_mutex);
    for (const auto& [path, catalog] : m_catalogs)
        catalog->finish();
}

} // namespace orvane::catalog
