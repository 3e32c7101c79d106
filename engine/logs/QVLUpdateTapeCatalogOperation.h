#pragma once

#include "engine/logs/QVLDriveIndexUpdater.h"
#include "engine/logs/QVLLogOperation.h"

namespace orvane {

namespace catalog {
class TapeCatalog;
class TapeCatalogs;
} // namespace catalog

/// Adds an archive's items to the tape's catalogue and tree from the file records alone, without
/// reading the tape. The transfer chains re-index the tape instead.
class QVLUpdateTapeCatalogOperation : public QVLLogOperation {
public:
    /// The catalogues are the drive manager's, which write every tape's.
    QVLUpdateTapeCatalogOperation(QVITransferInfo& transferInfo, catalog::TapeCatalogs& catalogs,
                                  OperationCallbacks callbacks = {});

    std::string tapeCatalogPath() const;

    QString logName() const override { return "Update Tape Catalog"; }

protected:
    void main() override;
    std::string directoryPath() const override;

private:
    catalog::TapeCatalog& tapeCatalog() const;
    void catalogCopiedItems();
    void linkIntoMediaPool() const;

    catalog::TapeCatalogs& m_catalogs;
    /// Where the archive went below the tape's root, in the names that the catalogue shows.
    std::string m_catalogSubDirectories;
    /// None for a retrieve.
    std::optional<QVLDriveIndexUpdater> m_driveIndexUpdater;
};

} // namespace orvane
