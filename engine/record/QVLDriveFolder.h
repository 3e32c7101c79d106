#pragma once

#include "engine/record/QVLFolder.h"
#include "tapekit/catalog/TapeIdentity.h"

namespace orvane {

class QVTLTODrive;

/// The tape in a drive as one side of a transfer. Its selection is what the drive's tree has
/// selected when the folder is made, and the whole tape when that is nothing.
class QVLDriveFolder : public QVLFolder {
    Q_OBJECT

public:
    struct Lookup {
        Paths found;
        Paths missing;
    };

    /// The icon comes back in prettyIcon().
    explicit QVLDriveFolder(std::shared_ptr<QVTLTODrive> drive, QVariant tapeIcon = {});
    ~QVLDriveFolder() override;

    std::shared_ptr<QVLFolder> copy() const override;

    const std::shared_ptr<QVTLTODrive>& drive() const { return m_drive; }
    /// The drive's tape information as it was when the folder was made.
    QVariantMap userInfo() const override { return m_userInfo; }
    /// The tape's name and barcode as they were when the folder was made, which name its catalogue.
    const catalog::TapeIdentity& tape() const { return m_tape; }
    /// Whether the drive still holds the cartridge that the folder was made for.
    bool isCartridgeInDrive() const;

    QString name() const override;
    QString prettyDescription() const override { return name(); }
    SelectionIcon prettyIcon() const override
    {
        return {.kind = SelectionIcon::Kind::Tape, .tapeIcon = m_tapeIcon};
    }
    Paths prettyRelativePaths() const override { return m_prettyRelativePaths; }
    /// The one selected item's name, which is empty for the root; otherwise the root's own name.
    QString prettyRootFolderName() const override { return m_prettyRootFolderName; }

    ErrorOrigin origin() const override { return ErrorOrigin::Tape; }
    QString connectKind() const override { return "lto"; }
    Paths rootPathsAsSource() const override { return {}; }
    /// The folder chosen on the tape; none while nothing is.
    std::string rootPathAsDestination() const override
    {
        return selectedPaths().empty() ? std::string() : selectedPaths().back();
    }
    QString prettyNameAsDestination() const override { return prettyRootFolderName(); }
    QVLDriveFolder* tapeFolder() override { return this; }

    /// The private copy once there is one, else the drive's own tree.
    QVTLTFSSelectableFileItem& rootFileItem() override;
    /// The folder that an archive goes into, found by its path. Null when it is not on the tape
    /// yet.
    QVTLTFSSelectableFileItem* destinationFileItem();

    void updateSelectedPathsAndTransferSizeWithItem(QVTLTFSSelectableFileItem& item);
    /// Adds the item at a full path in plain names to the selection. Returns whether it exists.
    bool updateSelectionFromURLSchemeWithPath(const std::string& path);
    /// Likewise for any number of paths below the root; the selection is computed once.
    Lookup updateSelectionFromURLSchemeWithPaths(const Paths& relativePaths);
    /// Makes a path below the root, in plain names, the only selection. Folders that the tape lacks
    /// become placeholders.
    void replaceRootFileItemSelectionWithNewPath(const std::string& path);

    /// Makes a fresh copy of the drive's tree the folder's own, with the folder's selection and
    /// without placeholders. For any thread, but it needs the main loop. A copy that was stopped is
    /// empty.
    void duplicateDriveIndexAndSelection(const std::stop_token& stop = {});
    /// Likewise for an archive, but of only what its source is compared with: the folders down to
    /// the destination, and there the items that bear one of these plain names. The rest of a full
    /// tape would cost as much to copy as the tape is large.
    void duplicateDestinationOfArchive(std::vector<std::string> names,
                                       const std::stop_token& stop = {});

private:
    using Item = QVTLTFSSelectableFileItem;

    QVLDriveFolder(const QVLDriveFolder& other, Paths selectedPaths);

    const std::shared_ptr<Item>& driveIndex();
    std::string destinationPath() const;
    void adoptClone(std::unique_ptr<Item> snapshot);
    void adoptSelection(const Item& root, const std::vector<Item*>& selection);
    void describeSelection(const Item& root, const std::vector<Item*>& selection);

    const std::shared_ptr<QVTLTODrive> m_drive;
    const QVariant m_tapeIcon;
    const QVariantMap m_userInfo;
    const catalog::TapeIdentity m_tape;
    const QString m_volumeSerialNumber;
    Paths m_prettyRelativePaths;
    QString m_prettyRootFolderName;
    std::shared_ptr<Item> m_driveIndex;
    std::unique_ptr<Item> m_rootFileItemClone;
};

} // namespace orvane
