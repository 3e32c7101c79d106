#include "tapekit/catalog/CatalogWrite.h"

#include "platform/Paths.h"
#include "platform/Text.h"
#include "tapekit/catalog/CatalogHistory.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <span>

namespace orvane::catalog {
namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CatalogWrite", text);
}

} // namespace

std::optional<Error> VersionOutcome::reportFailure(VersionFailed failed)
{
    const std::scoped_lock lock(m_mutex);
    if (m_error) {
        m_told = true;
        return m_error;
    }
    m_failed = std::move(failed);
    return std::nullopt;
}

void VersionOutcome::fail(const Error& error)
{
    const std::scoped_lock lock(m_mutex);
    if (!m_error)
        m_error = error;
}

void VersionOutcome::end(const Result<std::string>& kept)
{
    VersionFailed failed;
    Error error;
    {
        const std::scoped_lock lock(m_mutex);
        if (kept || m_told)
            return;
        if (!m_error)
            m_error = kept.error();
        m_told = m_failed != nullptr;
        failed = std::exchange(m_failed, {});
        error = *m_error;
    }
    if (failed)
        failed(error);
}

void CatalogWrite::addLack(std::string path, Error error, std::size_t count)
{
    m_lackCount += count;
    m_byFolder[path.empty() ? path : parentPath(path)] += count;
    if (!m_lackOfRoom && isOutOfRoom(error))
        m_lackOfRoom = error;
    m_hasNameMet = m_hasNameMet || isNameMet(error);
    if (m_lacks.size() < kListedLacks)
        m_lacks.push_back({std::move(path), std::move(error)});
}

void CatalogWrite::merge(const CatalogWrite& other, const std::string& folder)
{
    for (const CatalogLack& lack : other.m_lacks) {
        if (m_lacks.size() < kListedLacks)
            m_lacks.push_back({folder.empty()      ? lack.path
                               : lack.path.empty() ? folder
                                                   : joinPath(folder, lack.path),
                               lack.error});
    }
    m_lackCount += other.m_lackCount;
    for (const auto& [below, count] : other.m_byFolder)
        m_byFolder[folder.empty()  ? below
                   : below.empty() ? folder
                                   : joinPath(folder, below)] += count;
    if (!m_lackOfRoom)
        m_lackOfRoom = other.m_lackOfRoom;
    m_hasNameMet = m_hasNameMet || other.m_hasNameMet;
    if (!versionMissed)
        versionMissed = other.versionMissed;
    if (!version)
        version = other.version;
    if (!versionHold)
        versionHold = other.versionHold;
}

void CatalogWrite::forgetFolder(const std::string& folder, bool withBelow)
{
    const auto isGone = [&](const std::string& path) {
        return path == folder || (withBelow && isAtOrBelow(path, folder));
    };
    std::erase_if(m_lacks, [&](const CatalogLack& lack) {
        return !lack.path.empty() && isGone(parentPath(lack.path));
    });
    for (auto found = m_byFolder.begin(); found != m_byFolder.end();) {
        if (!isGone(found->first)) {
            ++found;
            continue;
        }
        m_lackCount -= found->second;
        found = m_byFolder.erase(found);
    }
    if (m_lackCount == 0) {
        m_lackOfRoom.reset();
        m_hasNameMet = false;
    }
}

CatalogWrite CatalogWrite::fromKept(std::vector<CatalogLack> listed,
                                    std::map<std::string, std::size_t> byFolder)
{
    CatalogWrite kept;
    listed.resize(std::min(listed.size(), kListedLacks));
    kept.m_lacks = std::move(listed);
    kept.m_byFolder = std::move(byFolder);
    std::erase_if(kept.m_byFolder, [](const auto& entry) { return entry.second == 0; });
    for (const auto& [folder, count] : kept.m_byFolder)
        kept.m_lackCount += count;
    for (const CatalogLack& lack : kept.m_lacks) {
        if (!kept.m_lackOfRoom && isOutOfRoom(lack.error))
            kept.m_lackOfRoom = lack.error;
        kept.m_hasNameMet = kept.m_hasNameMet || isNameMet(lack.error);
    }
    return kept;
}

QString CatalogWrite::describeLacks() const
{
    if (isUpToDate())
        return {};
    // A row has room for a few; the same reason is said once.
    constexpr std::size_t kNamed = 3;
    const auto named = std::span(m_lacks).first(std::min(kNamed, m_lacks.size()));
    const bool oneReason = std::ranges::all_of(named, [&](const CatalogLack& lack) {
        return lack.error.description == m_lacks.front().error.description;
    });
    QStringList items;
    for (const CatalogLack& lack : named) {
        const QString path =
            lack.path.empty() ? tr("the catalogue's folder") : toQString(lack.path);
        items.push_back(oneReason ? path : QString("%1 (%2)").arg(path, lack.error.description));
    }
    if (!items.empty() && m_lackCount > static_cast<std::size_t>(items.size()))
        items.push_back(QString::fromUtf8("…"));
    const QString reason = oneReason && !m_lacks.empty()
                               ? QString(" (%1)").arg(m_lacks.front().error.description)
                               : QString();
    // Those named may have been mended since, and the rest only counted.
    const QString list = named.empty() ? QString(".") : QString(": %1").arg(items.join(", "));
    if (m_lackCount == 1)
        return tr("The catalogue lacks an item of the tape%1%2").arg(reason, list);
    return tr("The catalogue lacks %1 items of the tape%2%3")
        .arg(QLocale().toString(static_cast<qulonglong>(m_lackCount)), reason, list);
}

void LackCollector::add(std::string path, Error error, std::size_t count)
{
    const std::scoped_lock lock(m_mutex);
    m_write.addLack(std::move(path), std::move(error), count);
}

void LackCollector::add(const CatalogWrite& write, const std::string& folder)
{
    const std::scoped_lock lock(m_mutex);
    m_write.merge(write, folder);
}

CatalogWrite LackCollector::take()
{
    const std::scoped_lock lock(m_mutex);
    return std::exchange(m_write, {});
}

bool isOutOfRoom(const Error& error)
{
    return error.isPosix(ENOSPC) || error.isPosix(EDQUOT);
}

Error nameMet(const std::string& name)
{
    Error error = Error::posix(EEXIST, name);
    error.description = tr("the catalogue's disk does not tell the name from another");
    return error;
}

bool isNameMet(const Error& error)
{
    return error.isPosix(EEXIST) && error.description == nameMet({}).description;
}

QString describeVersionMissed(const Error& error, const std::string& catalogPath)
{
    const QString history = toQString(historyPath(catalogPath));
    if (error.isPosix(EXDEV))
        return tr("The catalogue's history, %1, is on another disk than the catalogue, so the "
                  "catalogue as it was is not kept in it. Put the history back beside the "
                  "catalogue, on the same disk, to keep the catalogue's earlier versions.")
            .arg(history);
    if (isOutOfRoom(error))
        return tr("The catalogue as it was is not kept in its history, %1: the disk of the "
                  "catalogues is full (%2). Make room there to keep the catalogue's earlier "
                  "versions.")
            .arg(history, error.description);
    return tr("The catalogue as it was is not kept in its history, %1: %2.")
        .arg(history, error.description);
}

} // namespace orvane::catalog
