#pragma once

#include "platform/Error.h"

namespace orvane {

/// Asks for the product's web page, bypassing any cache. Any HTTP status, given to `response`,
/// means online; an error means that no answer came, or that no address is set. For the main
/// thread.
void requestOnlineStatusWithResponse(const Completion<int>& response);

} // namespace orvane
