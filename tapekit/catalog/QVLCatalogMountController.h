#pragma once

#include <QString>

#include <optional>
#include <string>

namespace orvane {

/// The settings shared with the file manager's extension, and the key of the last mount point.
inline const QString kSharedUserDefaultSuiteIdentifier =
    QStringLiteral("Q4T7W2N8VX.group.varne.orvane");
inline const QString kQVLMountPathKey = QStringLiteral("MountPath");

/// Shows a catalogue folder as a read-only volume, through the program catalogfs. The mount table
/// is its only state. Mounting and unmounting wait for their tools: any thread but the main one.
class QVLCatalogMountController {
public:
    QVLCatalogMountController() = delete;

    /// Returns whether the folder is mounted afterwards; a live mount of it is reused. The name
    /// defaults to the folder's own.
    static bool mountCatalogAtPath(const std::string& path, const std::string& name = {});
    static void unmountCatalogAtPath(const std::string& mountPoint);
    static void removeDirectoryForCatalogMountAtPath(const std::string& mountPoint);

    static std::optional<std::string> createMountPathForCatalogWithName(const std::string& name);
    /// The folder of all catalogue mount points, whether or not it exists.
    static std::string mountsFolder();
    /// The same, created if need be.
    static std::optional<std::string> catalogMountsPath();
    static bool isFuseFileSystemAvailable();

    /// For setFolderIcon(): the icon theme's names of the installed LTOTapeIcon and LTOStackedIcon.
    static QString tapeImage();
    static QString stackedTapeImage();
};

} // namespace orvane
