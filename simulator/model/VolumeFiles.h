#pragma once

#include "simulator/model/Volume.h"

/// Puts files on a volume and takes them off without a mount.
namespace orvane::sim {

/// The form in which a volume stores a name: NFC. Nothing for a name that is not UTF-8, or that
/// holds U+001F, U+FFFE or U+FFFF.
std::optional<std::string> storedName(std::string_view name);

/// Makes the folders on the way. A path that ends in "/" is itself a folder.
void addFile(Volume& volume, const std::string& path, std::string_view contents);

/// Copies what `source` holds into the volume's folder `destination`, which is made if need be.
void importFolder(Volume& volume, const std::filesystem::path& source,
                  const std::string& destination);

void exportVolume(const Volume& volume, const std::filesystem::path& destination);

/// The contents of every regular file, by its path without a leading "/".
std::map<std::string, std::string> filesOf(const Volume& volume);

} // namespace orvane::sim
