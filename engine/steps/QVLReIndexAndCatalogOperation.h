#pragma once

#include "engine/steps/DriveOperation.h"

#include <QCoreApplication>

namespace orvane {

namespace catalog {
class TapeCatalog;
}

/// After an archive, reads again the folders of the tape's tree that it changed, brings their part
/// of the catalogue up to date and, when the archive spans tapes, links the catalogue into the
/// media pool. A failure is only logged, and a catalogue whose earlier state could not be kept in
/// its history is told in the transfer's errors as well.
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
    void tellVersionMissed(Error error);
};

} // namespace orvane
