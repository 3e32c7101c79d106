#pragma once

namespace orvane {

extern const double VDQNetworkingVersionNumber;
/// In the form that what(1) finds in the library's file.
extern const char VDQNetworkingVersionString[];

} // namespace orvane
