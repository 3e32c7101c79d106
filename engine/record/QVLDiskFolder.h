#pragma once

#include "engine/record/QVLFolder.h"

namespace orvane {

/// A selection of files and folders on disk: the source of an archive or the destination of a
/// retrieve. It is made with normalised paths, in which links to folders are resolved.
class QVLDiskFolder : public QVLFolder {
    Q_OBJECT

public:
    /// Null unless the path is a folder.
    static std::shared_ptr<QVLDiskFolder> withPath(const std::string& path);
    /// Rooted at the path that they share. Null without paths.
    static std::shared_ptr<QVLDiskFolder> withPaths(const Paths& paths);
    /// With the other's name, spanning switches and selection, and a root that fits the selection.
    static std::shared_ptr<QVLDiskFolder> withFolder(const QVLFolder& other);
    ~QVLDiskFolder() override;

    std::shared_ptr<QVLFolder> copy() const override { return withFolder(*this); }
    QString name() const override { return m_name; }
    /// Only the root, until a transfer has read the selection into it.
    QVTLTFSSelectableFileItem& rootFileItem() override;
    void calculateSize() override;

    ErrorOrigin origin() const override { return ErrorOrigin::Disk; }
    QString connectKind() const override { return "msdos"; }
    Paths rootPathsAsSource() const override { return selectedPaths(); }
    std::string rootPathAsDestination() const override { return path(); }
    QString prettyNameAsDestination() const override { return prettyDescription(); }

private:
    explicit QVLDiskFolder(const Paths& realPaths);
    static std::shared_ptr<QVLDiskFolder> create(Paths paths);

    QString m_name;
    std::unique_ptr<QVTLTFSSelectableFileItem> m_rootFileItem;
    std::stop_source m_latestCount;
};

} // namespace orvane
