#pragma once

#include "Core/QVCChecksum.h"

#include <array>

/// The settings that shape a transfer. For any thread.
namespace orvane::preferences {

/// What happens to the tape after a transfer. Any other text counts as kEjectNone.
inline const QString kEjectEject = QStringLiteral("eject");
inline const QString kEjectUnmount = QStringLiteral("unmount");
inline const QString kEjectNone = QStringLiteral("none");

/// The checksums on offer: those whose value fits a file record.
std::array<const ChecksumClass*, 3> allChecksumClasses();
const ChecksumClass& factoryDefaultClass();

/// A stored name that is not on offer is replaced by the factory's.
const ChecksumClass& checksum();
void setChecksum(const ChecksumClass& checksumClass);

/// Separated by ";".
QString skipItemsPathExtensions();
void setSkipItemsPathExtensions(const std::optional<QString>& extensions);

bool retrieveWithFullPath();
void setRetrieveWithFullPath(bool isOn);

bool alsoSkipWhenRetrieving();
void setAlsoSkipWhenRetrieving(bool isOn);

QString ejectAfterArchive();
void setEjectAfterArchive(const QString& action);

QString ejectAfterRetrieve();
void setEjectAfterRetrieve(const QString& action);

/// "Archive" or "Retrieve": the tab that the main window showed last.
QString lastUsedTransferMode();
void setLastUsedTransferMode(const QString& mode);

/// Whether the format sheet fills in a new tape's serial.
bool prepopulateSerial();
void setPrepopulateSerial(bool isOn);

} // namespace orvane::preferences
