#include "tapekit/drives/QVTLTODrive.h"

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Queues.h"
#include "platform/Text.h"
#include "tapekit/base/LTFSArguments.h"
#include "tapekit/ltfs/LTFSDefaults.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace orvane {
namespace {

/// What a tape name turns into when it is printed without being there.
constexpr auto kNullName = "(null)";

void deleteOnMainThread(QVTLTODrive* drive)
{
    // The queue frees what it holds even if the program ends before it gets to it.
    std::shared_ptr<QObject> last(static_cast<QObject*>(drive));
    if (!isMainThread())
        runOnMain([last = std::move(last)] {});
}

} // namespace

QVTLTODrivePtr QVTLTODrive::create(Identity identity)
{
    return {new QVTLTODrive(std::move(identity)), deleteOnMainThread};
}

QVTLTODrive::QVTLTODrive(Identity identity)
    : m_identity(std::move(identity))
    , m_reservedTapeIndexPercentage(orvane::reservedTapeIndexPercentage())
{
    if (generation() == 0) {
        sendLogMessage(QString("Error identifying drive generation, productID: %1 serial:%2")
                           .arg(m_identity.productID, kNullName));
    }
}

QVTLTODrive::~QVTLTODrive() = default;

void QVTLTODrive::emitOnMainThread(std::function<void(QVTLTODrive&)> emitter)
{
    runOnMain([weak = weak_from_this(), emitter = std::move(emitter)] {
        if (const QVTLTODrivePtr drive = weak.lock())
            emitter(*drive);
    });
}

quint64 QVTLTODrive::hash() const
{
    const QByteArray digest = QCryptographicHash::hash(guid(), QCryptographicHash::Sha256);
    return qFromBigEndian<quint64>(digest.constData()) >> 1; // Fits a signed number too.
}

QString QVTLTODrive::description() const
{
    const auto locked = lock();
    const QString volume =
        isMounted()
            ? QString(" volumeName: %1, mountPath: %2").arg(m_volumeName, toQString(m_mountPath))
            : QString();
    return QString("<QVTLTODrive: hash: %1, vendor: %2, product: %3, firmware: %4%5>")
        .arg(QString::number(hash()), vendorName(), productName(), productRevision(), volume);
}

void QVTLTODrive::setThunderboltSerial(qint64 thunderboltSerial, qint64 deviceSerial)
{
    m_thunderboltSerial = thunderboltSerial;
    m_deviceSerial = deviceSerial;
}

void QVTLTODrive::setDriver(const QString& vendorName, const QString& version)
{
    const auto locked = lock();
    m_driverVendorName = vendorName;
    m_driverVersion = version;
}

int QVTLTODrive::parseGenerationProductID(const QString& productID)
{
    const QString product = productID.toUpper();
    for (const QString& prefix :
         {kQVTLTOUltriumPrefix1, kQVTLTOUltriumPrefix2, kQVTLTOUltriumPrefix3}) {
        if (const qsizetype at = product.indexOf(prefix); at >= 0)
            return static_cast<int>(integerValue(product.mid(at + prefix.size())));
    }
    return 0;
}

DriveHeight QVTLTODrive::parseDriveHeight(const QString& productID)
{
    return productID.toUpper().contains(kQVTLTOUltriumPrefix2) ? DriveHeight::Full
                                                               : DriveHeight::Half;
}

bool QVTLTODrive::updateState(State state)
{
    const auto locked = lock();
    if (!change(m_state, state, &QVTLTODrive::stateChanged, state))
        return false;
    m_stateFollowsReport = false;
    changeActiveStateTo(!isIdleState(state) && !m_libraryRobotBusy);
    sendLogMessage("Drive State: " + stringForDriveState(state));
    return true;
}

void QVTLTODrive::changeActiveStateTo(bool active)
{
    if (change(m_active, active, &QVTLTODrive::activeChanged, active) && m_activityBlock)
        m_activityBlock(hash(), active);
}

void QVTLTODrive::setRunningCommand(bool running)
{
    const auto locked = lock();
    m_isRunningCommand = running;
    m_stateFollowsReport = false;
}

void QVTLTODrive::setDriveTransferType(int type)
{
    if (change(m_driveTransferType, type, &QVTLTODrive::driveTransferTypeChanged, type))
        announce(&QVTLTODrive::sizesChanged);
}

bool QVTLTODrive::isAvailableForTransferType(int type) const
{
    const auto locked = lock();
    return isMounted() && (m_driveTransferType == type || m_driveTransferType == 0);
}

void QVTLTODrive::setDisableFormat(bool disable)
{
    change(m_disableFormat, disable, &QVTLTODrive::disableFormatChanged, disable);
}

void QVTLTODrive::setCatalogNote(const QString& note)
{
    change(m_catalogNote, note, &QVTLTODrive::catalogNoteChanged);
}

void QVTLTODrive::setCatalogState(const catalog::CatalogState& state)
{
    const auto locked = lock();
    const bool incomplete = state.isIncomplete();
    change(m_catalogIsIncomplete, incomplete, &QVTLTODrive::catalogNoteChanged);
    setCatalogNote(incomplete ? QString("%1 %2").arg(state.describe(), state.whatToDo())
                              : QString());
}

QString QVTLTODrive::name() const
{
    const auto locked = lock();
    if (!m_tapeName.isEmpty())
        return m_tapeName;
    if (!isMounted())
        return productName();
    return static_cast<quint64>(integerValue(m_volumeName)) == hash() ? tr("Untitled")
                                                                      : m_volumeName;
}

QString QVTLTODrive::barcode() const
{
    const auto locked = lock();
    return m_tapeBarcode.isEmpty() ? stickerBarcode() : m_tapeBarcode;
}

QString QVTLTODrive::stickerBarcode() const
{
    const QString sticker = libraryVolumeTag().left(kQVTLTOLTFSArgumentTapeBarcodeLength);
    return sticker.size() == kQVTLTOLTFSArgumentTapeBarcodeLength ? sticker : QString();
}

QString QVTLTODrive::scsiDeviceState() const
{
    return scsiDeviceInfo().deviceStateString.value_or(QString());
}

catalog::TapeIdentity QVTLTODrive::tapeIdentity() const
{
    const auto locked = lock();
    return {.name = name(), .barcode = barcode()};
}

QVariantMap QVTLTODrive::tapeInfo() const
{
    const auto locked = lock();
    const auto volumeNumber = static_cast<quint64>(integerValue(m_volumeName));
    const QString fallback = volumeNumber != 0 && volumeNumber != hash() ? m_volumeName : "NONAME";
    QVariantMap info{{kQVTLTOTapeNameKey, name().isEmpty() ? fallback : name()}};

    const auto add = [&info]<typename Value>(const QString& key, const Value& value) {
        if (value != Value())
            info.insert(key, value);
    };
    add(kQVTLTOSerialNameKey, barcode());
    add(kQVTLTOVendorNameKey, vendorName());
    add(kQVTLTOProductNameKey, productName());
    add(kQVTLTOGenerationNameKey, generation());
    add(kQVTLTOThunderboltDeviceSerialNameKey, thunderboltSerial());
    add(kQVTLTODeviceSerialNameKey, deviceSerial());
    add(kQVTLTODeviceMountPath, toQString(m_mountPath));
    return info;
}

QString QVTLTODrive::desktopIconPath() const
{
    const QString argument =
        clarivoCartridgeID() ? kQVTLTOLTFSLTOClarivoTapeIconPath : kQVTLTOLTFSLTOTapeIconPath;
    return itemExists(argument.section(u'=', 1).toStdString()) ? argument : QString();
}

bool QVTLTODrive::updateTapeName(const QString& name)
{
    return name != kNullName && change(m_tapeName, name, &QVTLTODrive::nameChanged);
}

bool QVTLTODrive::updateTapeBarcode(const QString& barcode)
{
    return change(m_tapeBarcode, barcode, &QVTLTODrive::barcodeChanged);
}

bool QVTLTODrive::updateTapeName(const QString& name, const QString& barcode)
{
    const auto locked = lock();
    const bool hasNewName = updateTapeName(name);
    return updateTapeBarcode(barcode) || hasNewName;
}

bool QVTLTODrive::updateLibraryVolumeTag(const QString& tag)
{
    if (tag.isEmpty() || !change(m_libraryVolumeTag, tag.trimmed(), &QVTLTODrive::barcodeChanged))
        return false;
    sendLogMessage("Library: update Volume Tag & Sticker Barcode " + tag.trimmed());
    return true;
}

void QVTLTODrive::clearSCSIAndTapeProperties()
{
    const auto locked = lock();
    m_scsiDeviceInfo = {};
    change(m_volumeName, {}, &QVTLTODrive::volumeChanged);
    change(m_compressionEnabled, false, &QVTLTODrive::tapePropertiesChanged);
    forgetCartridge();
}

void QVTLTODrive::forgetCartridge()
{
    constexpr auto changed = &QVTLTODrive::tapePropertiesChanged;
    m_lastIndexedContent.reset();
    change(m_volumeSerialNumber, {}, changed);
    change(m_clarivoCartridgeID, std::nullopt, changed);
    change(m_writeProtect, false, changed);
    change(m_tapeFormatCompatibility, TapeFormatCompatibility::Compatible, changed);
    change(m_libraryVolumeTag, {}, &QVTLTODrive::barcodeChanged);
}

} // namespace orvane
