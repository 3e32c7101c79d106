#include "VDQNetworking/VDQNetworkingVersion.h"

namespace orvane {

const double VDQNetworkingVersionNumber = 1227.0;
const char VDQNetworkingVersionString[] = "@(#)PROGRAM:VDQNetworking  PROJECT:Orvane-1227\n";

} // namespace orvane
