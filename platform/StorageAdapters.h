#pragma once

#include <QString>

#include <vector>

// What stands between the computer and its drives, as sysfs shows it below the system root.

namespace orvane {

/// A SAS or Fibre Channel host bus adapter.
struct StorageAdapter {
    QString vendor; ///< From the hardware database, else the PCI identifier; like the product.
    QString product;
    QString modalias;
    QString driver; ///< Empty while none is bound.
};

std::vector<StorageAdapter> storageAdapters();

/// Whether the kernel knows a tape drive that has no generic node.
bool hasTapeDriveWithoutNode();

/// Whether the module is loaded, or the running kernel could load it.
bool isKernelModuleAvailable(const QString& name);

/// False after an update has removed the running kernel's modules.
bool areKernelModulesInstalled();

} // namespace orvane
