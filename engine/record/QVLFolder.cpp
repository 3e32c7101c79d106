#include "engine/record/QVLFolder.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"

#include <algorithm>

namespace orvane {

namespace {

/// A link counts as a file.
std::ptrdiff_t countFolders(const QVLFolder::Paths& paths)
{
    return std::ranges::count_if(paths, [](const std::string& path) {
        const auto status = linkStatus(path);
        return status && S_ISDIR(status->st_mode);
    });
}

} // namespace

QVLFolder::QVLFolder(std::string path, Paths selectedPaths)
    : m_path(std::move(path))
    , m_selectedPaths(std::move(selectedPaths))
{}

QVLFolder::~QVLFolder()
{
    cancelAllReadActivity();
}

void QVLFolder::updateSelectionWithPath(const std::string& path)
{
    if (!path.empty())
        m_selectedPaths.push_back(path);
}

bool QVLFolder::addPaths(const Paths& paths)
{
    const auto countBefore = m_selectedPaths.size();
    std::set selected(m_selectedPaths.begin(), m_selectedPaths.end());
    for (const auto& path : paths) {
        if (selected.insert(path).second)
            updateSelectionWithPath(path);
    }
    return m_selectedPaths.size() > countBefore;
}

QVLFolder::Paths QVLFolder::relativeSelectedPaths() const
{
    Paths paths = arrayByRemovingRootPath(m_selectedPaths, m_path);
    std::erase(paths, "");
    return paths.empty() ? Paths{""} : paths;
}

std::map<QString, std::set<std::string>> QVLFolder::pathsPerVolumeKind() const
{
    std::map<QString, std::set<std::string>> paths;
    for (const auto& path : m_selectedPaths) {
        const QString kind = toQString(diskDescriptionVolumeKind(path).value_or(""));
        paths[kind.isEmpty() ? tr("unknown") : kind].insert(path);
    }
    return paths;
}

QVLFolder::Paths QVLFolder::prettyRelativePaths() const
{
    return arrayByRemovingRootPath(m_selectedPaths, m_path);
}

QString QVLFolder::prettyRootFolderName() const
{
    return toQString(lastPathComponent(m_path));
}

QString QVLFolder::prettyDescription() const
{
    if (m_selectedPaths.size() == 1)
        return toQString(lastPathComponent(m_selectedPaths.front()));

    const auto folders = countFolders(m_selectedPaths);
    return QVTLTFSSelectableFileItem::describeSelectedCounts(folders,
                                                             std::ssize(m_selectedPaths) - folders);
}

SelectionIcon QVLFolder::prettyIcon() const
{
    using enum SelectionIcon::Kind;
    const auto folders = countFolders(m_selectedPaths);
    if (m_selectedPaths.size() == 1)
        return {folders == 1 ? Folder : File, m_selectedPaths.front()};
    if (folders == 0)
        return {Files};
    return {folders == std::ssize(m_selectedPaths) ? Folders : FileAndFolders};
}

QString QVLFolder::description() const
{
    QStringList paths;
    for (const auto& path : m_selectedPaths)
        paths << toQString(path);
    return QString("%1 (%2)").arg(QString(metaObject()->className()).section("::", -1),
                                  paths.join(", "));
}

void QVLFolder::updateSourceItemCountAndSizeFromRootFileItem()
{
    m_transferSize.setItemsOnSource(rootFileItem().amountOfSelectedChildren());
    m_transferSize.setBytesOnSource(rootFileItem().selectedSize());
}

void QVLFolder::updateWithNextDestination(const QVLFolder& destination, const QVariantMap& tapeInfo)
{
    // The plain path, since the next tape encodes it again.
    const Paths relative = destination.prettyRelativePaths();
    m_transferSize.initializeNextPart(tapeInfo, destination.path(),
                                      relative.empty() ? "" : relative.back());
}

void QVLFolder::copySpanningSwitchesFrom(const QVLFolder& other)
{
    m_isSpanningAllowed = other.m_isSpanningAllowed;
    m_isSpanningPossible = other.m_isSpanningPossible;
}

} // namespace orvane
