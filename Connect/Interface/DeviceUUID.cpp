#include "Connect/Interface/DeviceUUID.h"

#include "platform/Files.h"
#include "platform/UserDefaults.h"

namespace orvane {
namespace {

constexpr auto kStoredIdentityKey = "ConnectDeviceUUID";
constexpr qsizetype kMachineIDLength = 32;

// Changing this would give every computer a new identity.
constexpr QUuid kNamespace(0x6f1c5b0e, 0x3d7a, 0x4c92, 0x9b, 0x41, 0x0a, 0x8e, 0x52, 0xd7, 0x63,
                           0xf4);

QUuid storedIdentity()
{
    UserDefaults& defaults = UserDefaults::standard();
    QUuid identity = QUuid::fromString(defaults.stringForKey(kStoredIdentityKey));
    if (identity.isNull()) {
        identity = QUuid::createUuid();
        defaults.setValue(kStoredIdentityKey, identity.toString(QUuid::WithoutBraces));
    }
    return identity;
}

} // namespace

QUuid deviceUUID(const std::string& machineIDPath)
{
    // In a system image the file is empty, or says "uninitialized".
    const QByteArray machineID =
        QByteArray::fromStdString(readFile(machineIDPath).value_or("")).trimmed();
    if (machineID.size() != kMachineIDLength)
        return storedIdentity();
    return QUuid::createUuidV5(kNamespace, machineID);
}

} // namespace orvane
