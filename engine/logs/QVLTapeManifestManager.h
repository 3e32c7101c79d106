#pragma once

#include "platform/Error.h"

#include <string>

namespace orvane {

class QVTLTODrive;

/// Writes a tape manifest: a plain-text list of everything on a mounted tape. It keeps no state.
class QVLTapeManifestManager {
public:
    QVLTapeManifestManager() = delete;

    /// Writes the manifest, reveals it in the file manager and returns its path. In a chosen
    /// `folder` it replaces an older one; otherwise it gets a free name in rootPath(). This walks
    /// the whole index: not for the main thread.
    static Result<std::string> createManifestForDrive(const QVTLTODrive& drive,
                                                      const std::string& folder = {});

    static void openManifestsLocation();

    static std::string rootPath();
    static Result<void> initRoot();

    /// One safe path component, without extension.
    static std::string filenameForTapeWithName(const QString& name, const QString& barcode);

    /// A free path in rootPath(); rootPath() itself without a drive.
    static std::string filePathForDrive(const QVTLTODrive* drive);

    /// The drive's own used size will not do: it follows what is selected in the browser.
    static QString manifestHeaderForDrive(const QVTLTODrive& drive, std::uint64_t bytesOnTape);

    static QString logName();
    static QString logDescription();
    static QString logResults();
};

} // namespace orvane
