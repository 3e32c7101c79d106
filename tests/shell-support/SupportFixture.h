#pragma once

#include "app/base/QVISession.h"
#include "app/drawing/Look.h"
#include "app/shell/SupportCommands.h"
#include "platform/Services.h"
#include "platform/UserDefaults.h"
#include "tests/support/DesktopSpy.h"
#include "tests/support/HttpServer.h"
#include "tests/support/windows/Windows.h"

namespace orvane::test {

/// The support commands over an empty main window, with a desktop and a server to talk to.
class SupportFixture : public testing::Test {
protected:
    SupportFixture()
    {
        applyApplicationLook();
        mainWindow.show();
        restart();
    }

    ~SupportFixture() override
    {
        Sheet::endAllSheets();
        commands.reset();
        QVISession::endSession();
    }

    /// Without a tear-down, as after a kill.
    void restart()
    {
        commands.emplace();
        commands->start(&mainWindow);
    }

    void serve(Service service, const QString& path = {})
    {
        UserDefaults::standard().setValue(serviceSettingKey(service), server.url(path).toString());
    }

    static void setSupportAddress()
    {
        UserDefaults::standard().setValue("SupportEmailAddress", "help@example.org");
    }

    HttpServer server;
    DesktopSpy desktop;
    QWidget mainWindow;
    std::optional<SupportCommands> commands;
};

} // namespace orvane::test
