#include "app/drives/sheets/QVLDriveEvent.h"

namespace orvane {

QString QVLDriveEvent::description() const
{
    const QString heading = QString("QVLDriveEvent [%1]").arg(stringForDriveCommand(command));
    if (!value && !error)
        return heading;
    return heading + ": " + (value ? *value : error->toString());
}

} // namespace orvane
