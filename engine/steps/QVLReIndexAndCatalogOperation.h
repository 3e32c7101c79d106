#pragma once

#include "engine/steps/DriveOperation.h"

namespace orvane {

/// After an archive, reads the tape's tree again, rewrites its catalogue and, when the archive
/// spans tapes, links it into the media pool. A failure is only logged.
class QVLReIndexAndCatalogOperation : public DriveOperation {
public:
    using DriveOperation::DriveOperation;

    QString logName() const override { return "Reindex & Update Tape Catalog"; }

protected:
    void main() override;

private:
    std::string tapeCatalogPath() const;
    void initialiseTapeCatalogDirectory() const;
    void addToMediaPool() const;
};

} // namespace orvane
