#pragma once

#include <QString>

#include <string>

// Where the offline catalogue is kept. For any thread.

namespace orvane {

inline const QString kQVTLTODefaultsCatalogLocation = QStringLiteral("CatalogLocation");
inline const std::string kQVTapeCatalogDirectoryName = "Catalogs";

/// The stored folder while it is usable; otherwise the factory location, which is then stored.
std::string catalogLocation();

/// Does nothing unless canSaveCatalogLocation() agrees.
void setCatalogLocation(const std::string& path);

std::string catalogName();

/// Whether `path` is a folder that we may write to.
bool canSaveCatalogLocation(const std::string& path);

/// "Catalogs" in the support folder. Only the support folder is created.
std::string factoryUserDefaultCatalogLocation();

} // namespace orvane
