#pragma once

#include "Connect/Interface/ConnectController.h"
#include "Connect/Interface/ConnectControllerBridge.h"
#include "platform/Services.h"
#include "platform/UserDefaults.h"
#include "tests/support/ConnectService.h"
#include "tests/support/Testing.h"

namespace orvane::test {

/// A bridge that talks to the service on loopback, without waiting for rate limits.
class ConnectFixture : public testing::Test {
protected:
    ConnectFixture()
    {
        service.liftRateLimits();
        UserDefaults::standard().setValue(serviceSettingKey(Service::connect),
                                          service.url().toString());
    }

    void failNext(const QString& call, int status, int times = 1)
    {
        service.server().script(ConnectService::pattern(call), HttpReply::withStatus(status),
                                times);
    }

    QList<HttpRequest> requests(const QString& call)
    {
        return service.server().requests(ConnectService::pattern(call));
    }

    /// Waits until the throttle rests and the main thread has heard of everything.
    void settle()
    {
        ASSERT_TRUE(
            waitUntil([this] { return !bridge->wrappedValue()->throttling().isSending(); }));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    ConnectService service;
    std::unique_ptr<ConnectControllerBridge> bridge =
        std::make_unique<ConnectControllerBridge>(AppName::orvane);
};

} // namespace orvane::test
