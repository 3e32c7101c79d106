#pragma once

#include "tapekit/content/QVTLTFSFileItem.h"

namespace orvane {

/// Adds copied items to a tape's tree without reading the tape. The tree must outlast it, and only
/// the tree's thread may use it.
class QVLDriveIndexUpdater {
public:
    /// Works below the folder at `subDirectoryPath`, in stored names, which it adds if need be.
    QVLDriveIndexUpdater(QVTLTFSFileItem& item, const std::string& subDirectoryPath);

    void updateIndexWithPath(std::string_view path, const struct stat& status, bool hidden);

private:
    const QVLLTFSStringEncoder m_encoder{QVLLTFSStringEncoderType::Decode};
    QVTLTFSFileItem* m_rootFileItem;
};

} // namespace orvane
