#include "platform/Program.h"

namespace orvane::program {

QString bundleName()
{
    return "Orvane";
}

QString displayName()
{
    return "Orvane";
}

QString version()
{
    return ORVANE_VERSION;
}

QString buildNumber()
{
    return "1";
}

} // namespace orvane::program
