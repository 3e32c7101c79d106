#pragma once

#include "app/urls/URLComponents.h"
#include "app/urls/URLScheme.h"
#include "platform/Error.h"

namespace orvane {

/// Turns addarchive and addretrieve into the notifications of URLScheme.h. It looks at no disk and
/// no tape; the flows do. The application delegate owns it, on the main thread.
class TransferRequestController {
public:
    enum class Request { retrieve, archive };
    enum class TransferRequestError { missingQueryItem, invalidQueryItem };

    explicit TransferRequestController(NotificationCenter& notificationCenter);

    // A request that fails posts nothing.
    Result<void> retrieve(const URLComponents& components, Sender sender) const;
    Result<void> archive(const URLComponents& components, Sender sender) const;

private:
    NotificationCenter& m_notificationCenter;
};

} // namespace orvane
