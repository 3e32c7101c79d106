#include "engine/logs/QVLDriveIndexUpdater.h"

#include "platform/Paths.h"

namespace orvane {

QVLDriveIndexUpdater::QVLDriveIndexUpdater(QVTLTFSFileItem& item,
                                           const std::string& subDirectoryPath)
    : m_rootFileItem(&item)
{
    if (subDirectoryPath.empty())
        return;
    item.addChildrenFromComponents(
        pathComponents(subDirectoryPath),
        pathComponents(m_encoder.encodedStringForString(subDirectoryPath)));
    if (QVTLTFSFileItem* folder = item.childWithPath(joinPath(item.path(), subDirectoryPath)))
        m_rootFileItem = folder;
}

void QVLDriveIndexUpdater::updateIndexWithPath(std::string_view path, const struct stat& status,
                                               bool hidden)
{
    m_rootFileItem->addChildrenFromComponentsInPath(path, m_encoder.encodedStringForString(path),
                                                    status, hidden);
}

} // namespace orvane
