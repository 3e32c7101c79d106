#include "tapekit/ltfs/LTFSDefaults.h"

#include "platform/UserDefaults.h"

namespace orvane {

bool mountWithoutMAMAttributes()
{
    const UserDefaults& defaults = UserDefaults::standard();
    if (!canSaveMountWithoutMAMAttributes(defaults.value(kQVLDefaultsMountWithoutMAMAttributes)))
        setMountWithoutMAMAttributes(factoryUserDefaultMountWithoutMAMAttributes);
    return defaults.boolForKey(kQVLDefaultsMountWithoutMAMAttributes);
}

void setMountWithoutMAMAttributes(bool mount)
{
    UserDefaults::standard().setValue(kQVLDefaultsMountWithoutMAMAttributes, mount);
}

bool canSaveMountWithoutMAMAttributes(const QVariant& value)
{
    // Numbers and Booleans come back from the settings file as text.
    bool isNumber = false;
    value.toDouble(&isNumber);
    return isNumber || value.toString() == "true" || value.toString() == "false";
}

float reservedTapeIndexPercentage()
{
    const QVariant stored =
        UserDefaults::standard().value(kQVTLTODefaultsReservedTapeIndexPercentage);
    if (canSaveReservedTapeIndex(stored))
        return stored.toFloat();
    setReservedTapeIndexPercentage(factoryUserDefaultReservedTapeIndex);
    return factoryUserDefaultReservedTapeIndex;
}

void setReservedTapeIndexPercentage(float percentage)
{
    if (canSaveReservedTapeIndex(percentage))
        UserDefaults::standard().setValue(kQVTLTODefaultsReservedTapeIndexPercentage,
                                          double{percentage});
}

bool canSaveReservedTapeIndex(const QVariant& value)
{
    const float percentage = value.toFloat();
    return percentage > 0 && percentage < 100;
}

bool isClarivoSupportDisabled()
{
    return UserDefaults::standard().integerForKey(kQVTLTODefaultsDisableClarivoSupport) != 0;
}

} // namespace orvane
