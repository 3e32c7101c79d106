#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QList>
#include <QVariantMap>

namespace orvane {

/// A slot, drive or robot of a tape library, under the keys below. The volume tag is there only
/// when the element is full, and keeps its trailing blanks.
using SCSILibraryElement = QVariantMap;
using SCSILibraryElementList = QList<SCSILibraryElement>;

inline const QString kSCSILibraryElementTypeCode = QStringLiteral("scsiLibraryElementTypeCode");
inline const QString kSCSILibraryElementAddress = QStringLiteral("scsiLibraryElementAddress");
inline const QString kSCSILibraryElementAccess = QStringLiteral("scsiLibraryElementAccess");
inline const QString kSCSILibraryElementExcept = QStringLiteral("scsiLibraryElementExcept");
inline const QString kSCSILibraryElementReserved = QStringLiteral("scsiLibraryElementReserved");
inline const QString kSCSILibraryElementFull = QStringLiteral("scsiLibraryElementFull");
inline const QString kSCSILibraryElementAdditionalSenseCode =
    QStringLiteral("scsiLibraryElementAdditionalSenseCode");
inline const QString kSCSILibraryElementAdditionalSenseCodeQualifier =
    QStringLiteral("scsiLibraryElementAdditionalSenseCodeQualifier");
inline const QString kSCSILibraryElementSValid = QStringLiteral("scsiLibraryElementSValid");
inline const QString kSCSILibraryElementInvert = QStringLiteral("scsiLibraryElementInvert");
inline const QString kSCSILibraryElementEd = QStringLiteral("scsiLibraryElementEd");
inline const QString kSCSILibraryElementMediumType = QStringLiteral("scsiLibraryElementMediumType");
inline const QString kSCSILibraryElementSourceStorageElementAddress =
    QStringLiteral("scsiLibraryElementSourceStorageElementAddress");
inline const QString kSCSILibraryElementVolumeTag = QStringLiteral("scsiLibraryElementVolumeTag");
/// A drive's identifier, as bytes, where the changer was asked for it and has one; with its code
/// set (1 binary, 2 ASCII, 3 UTF-8) and its type (0 vendor specific, 1 led by the vendor's name).
inline const QString kSCSILibraryElementDeviceIdentifier =
    QStringLiteral("scsiLibraryElementDeviceIdentifier");
inline const QString kSCSILibraryElementDeviceIdentifierCodeSet =
    QStringLiteral("scsiLibraryElementDeviceIdentifierCodeSet");
inline const QString kSCSILibraryElementDeviceIdentifierType =
    QStringLiteral("scsiLibraryElementDeviceIdentifierType");

enum class SCSILibraryElementType {
    Unknown = 0, ///< In a request: every type.
    MediumTransport = 1,
    Storage = 2,
    ImportExport = 3,
    DataTransfer = 4,
};

SCSILibraryElementType SCSILibraryElementTypeFromCode(const QVariant& code);

/// Parses the bytes received for READ ELEMENT STATUS into a buffer of `limit` bytes.
Result<SCSILibraryElementList> ExtractElementListFromRawData(const QByteArray& data,
                                                             qsizetype limit);

} // namespace orvane
