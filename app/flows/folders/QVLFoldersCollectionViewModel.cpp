#include "app/flows/folders/QVLFoldersCollectionViewModel.h"

#include "engine/record/QVLDiskFolder.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Queues.h"
#include "platform/Text.h"

#include <QStandardPaths>

namespace orvane {

QVLFoldersCollectionViewModel::Folders
QVLFoldersCollectionViewModel::foldersAtIndexPaths(const Indexes& indexes) const
{
    Folders folders;
    for (const std::size_t index : indexes)
        folders.push_back(m_folders.at(index));
    return folders;
}

void QVLFoldersCollectionViewModel::resetViewContent()
{
    if (isSelected())
        removeFoldersAtIndexPaths(m_selectedIndexPaths);
}

bool QVLFoldersCollectionViewModel::canAcceptPaths(const Paths& paths) const
{
    if (canAcceptMultipleFilesAndFolders())
        return !paths.empty();
    return paths.size() == 1 && isDirectory(paths.front());
}

QString QVLFoldersCollectionViewModel::openPanelBaseURL()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

bool QVLFoldersCollectionViewModel::addFolderWithPaths(const Paths& paths, std::size_t index)
{
    if (index >= m_folders.size() || !canAcceptMultipleFilesAndFolders())
        return replaceFolderAtIndexPath(index, paths);
    if (!canAcceptPaths(paths))
        return false;

    // By way of a folder, which spells the paths as those that are there already.
    if (m_folders[index]->addPaths(QVLDiskFolder::withPaths(paths)->selectedPaths())) {
        m_folders[index]->calculateSize();
        emit foldersChanged();
    }
    selectFoldersAtIndexPaths({index});
    return true;
}

bool QVLFoldersCollectionViewModel::replaceFolderAtIndexPath(std::size_t index, const Paths& paths)
{
    if (!canAcceptPaths(paths))
        return false;
    if (index >= m_folders.size()) {
        index = m_folders.size();
        m_folders.emplace_back();
    }
    m_folders[index] = QVLDiskFolder::withPaths(paths);
    // A destination shows its free space, and may be a whole disk full of files.
    if (type() == QVLType::Source)
        m_folders[index]->calculateSize();
    emit foldersChanged();
    emit isPopulatedChanged();
    selectFoldersAtIndexPaths({index});
    return true;
}

void QVLFoldersCollectionViewModel::removeFoldersAtIndexPaths(const Indexes& indexes)
{
    Folders kept;
    Indexes selected;
    for (std::size_t index = 0; index < m_folders.size(); ++index) {
        if (indexes.contains(index))
            continue;
        if (m_selectedIndexPaths.contains(index))
            selected.insert(kept.size());
        kept.push_back(m_folders[index]);
    }
    m_folders = std::move(kept);
    m_selectedIndexPaths = std::move(selected);
    emit foldersChanged();
    emit isPopulatedChanged();
    emit isSelectedChanged();
}

void QVLFoldersCollectionViewModel::selectFoldersAtIndexPaths(const Indexes& indexes)
{
    m_selectedIndexPaths.insert(indexes.begin(), indexes.end());
    emit isSelectedChanged();
    sendLogWithPathsPerVolumeKind();
}

void QVLFoldersCollectionViewModel::deselectFoldersAtIndexPaths(const Indexes& indexes)
{
    std::erase_if(m_selectedIndexPaths, [&](std::size_t index) { return indexes.contains(index); });
    emit isSelectedChanged();
}

void QVLFoldersCollectionViewModel::sendLogWithPathsPerVolumeKind() const
{
    for (const auto& folder : foldersAtIndexPaths(m_selectedIndexPaths)) {
        runInBackground([paths = folder->selectedPaths()] {
            QString text;
            for (const auto& [kind, pathsOfKind] :
                 QVLDiskFolder::withPaths(paths)->pathsPerVolumeKind()) {
                text += kind + ":\n";
                for (const auto& path : pathsOfKind)
                    text += toQString(path) + '\n';
            }
            sendLogMessage(tr("Selection changed:\n%1").arg(text));
        });
    }
}

} // namespace orvane
