#include "engine/record/TransferPreferences.h"

#include "Core/MD5/QVCChecksumMD5.h"
#include "Core/xxHash64/QVCChecksumXXHash64BE.h"
#include "engine/record/QVCChecksumOff.h"
#include "platform/UserDefaults.h"

#include <algorithm>

namespace orvane::preferences {

namespace {

constexpr auto kChecksumKey = "ChecksumType";
constexpr auto kSkippedExtensionsKey = "SkipItemsPathExtensions";
constexpr auto kFullPathKey = "RetrieveWithFullPath";
constexpr auto kSkipWhenRetrievingKey = "AlsoSkipWhenRetrieving";
constexpr auto kEjectAfterArchiveKey = "EjectAfterArchive";
constexpr auto kEjectAfterRetrieveKey = "EjectAfterRetrieve";
constexpr auto kTransferModeKey = "LastUsedTransferMode";
constexpr auto kPrepopulateSerialKey = "QVLDefaultsPrepopulateSerial";

UserDefaults& defaults()
{
    return UserDefaults::standard();
}

} // namespace

std::array<const ChecksumClass*, 3> allChecksumClasses()
{
    return {&QVCChecksumOff::kClass, &QVCChecksumXXHash64BE::kClass, &QVCChecksumMD5::kClass};
}

const ChecksumClass& factoryDefaultClass()
{
    return QVCChecksumXXHash64BE::kClass;
}

const ChecksumClass& checksum()
{
    const QString name = defaults().stringForKey(kChecksumKey);
    for (const ChecksumClass* candidate : allChecksumClasses()) {
        if (name == candidate->name)
            return *candidate;
    }
    setChecksum(factoryDefaultClass());
    return factoryDefaultClass();
}

void setChecksum(const ChecksumClass& checksumClass)
{
    if (std::ranges::count(allChecksumClasses(), &checksumClass) > 0)
        defaults().setValue(kChecksumKey, checksumClass.name);
}

QString skipItemsPathExtensions()
{
    return defaults().stringForKey(kSkippedExtensionsKey);
}

void setSkipItemsPathExtensions(const std::optional<QString>& extensions)
{
    if (extensions)
        defaults().setValue(kSkippedExtensionsKey, *extensions);
    else
        defaults().remove(kSkippedExtensionsKey);
}

bool retrieveWithFullPath()
{
    return defaults().boolForKey(kFullPathKey);
}

void setRetrieveWithFullPath(bool isOn)
{
    defaults().setValue(kFullPathKey, isOn);
}

bool alsoSkipWhenRetrieving()
{
    return defaults().boolForKey(kSkipWhenRetrievingKey);
}

void setAlsoSkipWhenRetrieving(bool isOn)
{
    defaults().setValue(kSkipWhenRetrievingKey, isOn);
}

QString ejectAfterArchive()
{
    return defaults().stringForKey(kEjectAfterArchiveKey);
}

void setEjectAfterArchive(const QString& action)
{
    defaults().setValue(kEjectAfterArchiveKey, action);
}

QString ejectAfterRetrieve()
{
    return defaults().stringForKey(kEjectAfterRetrieveKey);
}

void setEjectAfterRetrieve(const QString& action)
{
    defaults().setValue(kEjectAfterRetrieveKey, action);
}

QString lastUsedTransferMode()
{
    return defaults().stringForKey(kTransferModeKey);
}

void setLastUsedTransferMode(const QString& mode)
{
    defaults().setValue(kTransferModeKey, mode);
}

bool prepopulateSerial()
{
    return defaults().boolForKey(kPrepopulateSerialKey);
}

void setPrepopulateSerial(bool isOn)
{
    defaults().setValue(kPrepopulateSerialKey, isOn);
}

} // namespace orvane::preferences
