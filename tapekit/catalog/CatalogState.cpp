#include "tapekit/catalog/CatalogState.h"

#include "platform/FileDescriptor.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "tapekit/catalog/StateFile.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <unistd.h>

namespace orvane::catalog {
namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CatalogState", text);
}

using Kind = CatalogState::Kind;

QString makeRoomFirst()
{
    return tr("Make room on the disk of the catalogues, then mount the tape to write its catalogue "
              "anew.");
}

constexpr std::pair<Kind, const char*> kKindNames[] = {
    {Kind::None, "none"},         {Kind::Whole, "whole"},        {Kind::Lacking, "lacking"},
    {Kind::Updating, "updating"}, {Kind::CutShort, "cut short"}, {Kind::Swapping, "swapping"},
};

QString nameOf(Kind kind)
{
    for (const auto& [each, name] : kKindNames) {
        if (each == kind)
            return name;
    }
    return {};
}

std::optional<Kind> kindNamed(const QString& text)
{
    for (const auto& [each, name] : kKindNames) {
        if (text == name)
            return each;
    }
    return std::nullopt;
}

QJsonObject toJson(const CatalogWrite& lacks)
{
    QJsonArray listed;
    for (const CatalogLack& lack : lacks.lacks())
        listed.append(QJsonObject{{"path", toQString(lack.path)},
                                  {"domain", lack.error.domain},
                                  {"code", lack.error.code},
                                  {"description", lack.error.description}});
    QJsonObject folders;
    for (const auto& [folder, count] : lacks.lacksByFolder())
        folders.insert(toQString(folder), static_cast<qint64>(count));
    return {{"listed", listed}, {"folders", folders}};
}

CatalogWrite lacksFrom(const QJsonObject& object)
{
    std::vector<CatalogLack> listed;
    for (const auto& value : object["listed"].toArray()) {
        const QJsonObject lack = value.toObject();
        Error error;
        error.domain = lack["domain"].toString();
        error.code = lack["code"].toInt();
        error.description = lack["description"].toString();
        listed.push_back({lack["path"].toString().toStdString(), std::move(error)});
    }
    std::map<std::string, std::size_t> folders;
    const QJsonObject counts = object["folders"].toObject();
    for (auto count = counts.begin(); count != counts.end(); ++count)
        folders[count.key().toStdString()] =
            static_cast<std::size_t>(std::max<qint64>(0, count.value().toInteger()));
    return CatalogWrite::fromKept(std::move(listed), std::move(folders));
}

/// Whatever it was doing: what the state says once the program that wrote it has ended.
CatalogState asFound(CatalogState state)
{
    if (state.kind == Kind::Updating)
        state.kind = Kind::CutShort;
    return state;
}

} // namespace

CatalogState CatalogState::after(const CatalogWrite& written)
{
    CatalogState state;
    state.kind = written.isUpToDate() ? Kind::Whole : Kind::Lacking;
    state.lacks = CatalogWrite::fromKept(
        std::vector<CatalogLack>(written.lacks().begin(), written.lacks().end()),
        written.lacksByFolder());
    return state;
}

QString CatalogState::describe() const
{
    switch (kind) {
    case Kind::None:
    case Kind::Whole: return {};
    case Kind::Lacking: return lacks.describeLacks();
    case Kind::Updating: return tr("The catalogue is being brought up to date.");
    case Kind::CutShort:
        return tr("The catalogue was being brought up to date when the program ended, so it may "
                  "lack any part of the tape or hold what the tape does not.");
    case Kind::Swapping: return tr("The catalogue is being put in place.");
    }
    return {};
}

QString CatalogState::whatToDo() const
{
    if (!isIncomplete())
        return {};
    if (lacks.lackOfRoom())
        return makeRoomFirst();
    if (lacks.hasNameMet())
        return tr("The disk of the catalogues takes names that differ only in case or accents for "
                  "one, and holds the first of them alone: set CatalogLocation to a folder on a "
                  "disk that tells them apart, such as one formatted as ext4, then mount the tape "
                  "to write its catalogue anew.");
    return tr("Mount the tape to write its catalogue anew.");
}

bool CatalogState::operator==(const CatalogState& other) const
{
    return kind == other.kind && lacks.lackCount() == other.lacks.lackCount()
           && lacks.lacksByFolder() == other.lacks.lacksByFolder()
           && std::ranges::equal(lacks.lacks(), other.lacks.lacks(),
                                 [](const CatalogLack& one, const CatalogLack& another) {
                                     return one.path == another.path
                                            && one.error.description == another.error.description;
                                 });
}

QString describeNotWritten(const Error& error, const CatalogState& state)
{
    if (state.kind == Kind::None)
        return tr("The catalogue could not be written (%1). There is no catalogue of this tape.")
            .arg(error.description);
    if (state.isWhole())
        return tr("The catalogue could not be written anew (%1), and shows the tape as it was "
                  "when it was last written.")
            .arg(error.description);
    // A full disk is what keeps it from being whole, whatever it lacked before.
    const QString whatToDo = isOutOfRoom(error) ? makeRoomFirst() : state.whatToDo();
    return tr("The catalogue could not be written anew (%1). %2 %3")
        .arg(error.description, state.describe(), whatToDo);
}

std::string statePath(const std::string& catalogPath)
{
    return joinPath(joinPath(parentPath(catalogPath), std::string(kCatalogStatesName)),
                    lastPathComponent(catalogPath));
}

StoredState readState(const std::string& catalogPath)
{
    StoredState stored;
    const auto content = readFile(statePath(catalogPath));
    if (!content)
        return stored;
    const QJsonObject object =
        QJsonDocument::fromJson(QByteArray::fromStdString(*content)).object();
    const auto kind = kindNamed(object["kind"].toString());
    stored.state.kind = kind.value_or(Kind::CutShort);
    stored.state.lacks = lacksFrom(object);
    stored.state = asFound(std::move(stored.state));
    if (object.contains("swap")) {
        const QJsonObject swap = object["swap"].toObject();
        stored.swap = StoredState::Swap{
            .incoming = lacksFrom(swap),
            .device = static_cast<std::uint64_t>(swap["device"].toInteger()),
            .inode = static_cast<std::uint64_t>(swap["inode"].toInteger()),
            .oldStamp = swap["stamp"].toString().toStdString(),
        };
    }
    return stored;
}

Result<void> storeState(const std::string& catalogPath, const StoredState& stored)
{
    const std::string path = statePath(catalogPath);
    const std::string folder = parentPath(path);
    if (!stored.swap && !stored.state.isIncomplete()) {
        if (::unlink(path.c_str()) != 0)
            return errno == ENOENT ? Result<void>() : posixFailure(errno, path);
        // The folder goes with the last of them.
        if (::rmdir(folder.c_str()) == 0)
            return syncFolder(parentPath(folder));
        return syncFolder(folder);
    }
    QJsonObject object = toJson(stored.state.lacks);
    object.insert("kind", nameOf(stored.state.kind));
    if (stored.swap) {
        QJsonObject swap = toJson(stored.swap->incoming);
        swap.insert("device", static_cast<qint64>(stored.swap->device));
        swap.insert("inode", static_cast<qint64>(stored.swap->inode));
        swap.insert("stamp", toQString(stored.swap->oldStamp));
        object.insert("swap", swap);
    }
    const std::string content = QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
    auto written = createDirectories(folder).and_then(
        [&] { return writeFileAtomically(path, content, 0644); });
    // A full disk has no room for a draft, but the kept state has room for its own blocks: it is
    // written over, and one that a kill cuts short cannot be read, which says that nothing is
    // known, as a full disk leaves it.
    if (!written && isOutOfRoom(written.error())) {
        if (const auto file = FileDescriptor::open(path, O_WRONLY)) {
            written =
                file->write(content)
                    .and_then([&] {
                        return checkSystemCall(
                            ::ftruncate(file->get(), static_cast<off_t>(content.size())), path);
                    })
                    .and_then([&] { return checkSystemCall(::fsync(file->get()), path); });
        }
    }
    return written;
}

} // namespace orvane::catalog
