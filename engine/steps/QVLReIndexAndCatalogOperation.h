#pragma once

#include "engine/steps/DriveOperation.h"
#include "tapekit/catalog/CatalogWrite.h"

#include <QCoreApplication>

#include <memory>

namespace orvane {

namespace catalog {
class TapeCatalog;
}

/// After an archive, reads again the folders of the tape's tree that it changed, brings their part
/// of the catalogue up to date and, when the archive spans tapes, links the catalogue into the
/// media pool. A failure of the walk is only logged. What the catalogue lacks, and an earlier
/// state that its history does not keep, also when the version fails once this step has ended,
/// turn the transfer's success into warnings, and are logged in any case.
class QVLReIndexAndCatalogOperation : public DriveOperation {
    Q_DECLARE_TR_FUNCTIONS(QVLReIndexAndCatalogOperation)

public:
    using DriveOperation::DriveOperation;

    QString logName() const override { return "Reindex & Update Tape Catalog"; }

protected:
    void main() override;

private:
    /// The folders on the tape that the transfer may have changed.
    std::vector<std::string> changedFolders();
    void keepCatalogOf(const std::vector<std::string>& folders);
    std::string tapeCatalogPath() const;
    catalog::TapeCatalog& tapeCatalog() const;
    void initialiseTapeCatalogDirectory() const;
    void addToMediaPool() const;
    void tell(const catalog::CatalogWrite& written);
    void hearOfVersion(const std::shared_ptr<catalog::VersionOutcome>& version, bool isUpToDate);
    void tellVersionMissed(const Error& error, bool isUpToDate);
    static QString versionMissedText(const Error& error, const std::string& catalogPath,
                                     bool isUpToDate);
};

} // namespace orvane
