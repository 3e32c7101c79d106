#pragma once

#include <QByteArray>
#include <QString>

#include <filesystem>

namespace orvane::sim {

/// Where things are in the folder that holds one library.
struct LibraryFolder {
    explicit LibraryFolder(const std::filesystem::path& folder);

    std::filesystem::path description() const { return root / "library.json"; }
    std::filesystem::path controlSocket() const { return root / "control"; }
    std::filesystem::path trace() const { return root / "trace.log"; }
    std::filesystem::path log() const { return root / "simulator.log"; }
    std::filesystem::path sys() const { return root / "sys"; }
    std::filesystem::path dev() const { return root / "dev"; }
    std::filesystem::path tools() const { return root / "usr/local/orvane/bin"; }
    std::filesystem::path node(int number) const { return dev() / ("sg" + std::to_string(number)); }
    std::filesystem::path cartridge(const QString& barcode) const;

    std::filesystem::path root; ///< Absolute, without links.
};

QByteArray loadFile(const std::filesystem::path& path);

/// Replaces a file in one step, making its folders first. It does not wait for the disk.
void saveFile(const std::filesystem::path& path, const QByteArray& contents);

} // namespace orvane::sim
