#pragma once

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
};

} // namespace orvane
