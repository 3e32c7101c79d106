#pragma once

#include <QString>
#include <QVariant>

// The settings that shape how drives and LTFS volumes are treated. For any thread.

namespace orvane {

inline const QString kQVLDefaultsMountWithoutMAMAttributes = "MountWithoutMAMAttributes";
inline const QString kQVTLTODefaultsReservedTapeIndexPercentage = "ReservedTapeIndexPercentage";
inline const QString kQVTLTODefaultsDisableClarivoSupport = "DisableClarivoSupport";
inline const QString kQVTLTODefaultsLogTapeDiagnostics = "LogTapeDiagnostics";
inline const QString kQVTLTODefaultsTapeCompatibilityCheck = "tapeCompatiblityCheck";

inline constexpr bool factoryUserDefaultMountWithoutMAMAttributes = false;
inline constexpr float factoryUserDefaultReservedTapeIndex = 5.0F;

// These two getters replace a missing or damaged value with the factory's. The setters ignore a
// value that cannot be saved.

/// Whether a tape may be mounted although its cartridge memory says that it is unformatted.
bool mountWithoutMAMAttributes();
void setMountWithoutMAMAttributes(bool mount);
bool canSaveMountWithoutMAMAttributes(const QVariant& value);

/// How much of a volume is kept free for its index.
float reservedTapeIndexPercentage();
void setReservedTapeIndexPercentage(float percentage);
bool canSaveReservedTapeIndex(const QVariant& value);

bool isClarivoSupportDisabled();

} // namespace orvane
