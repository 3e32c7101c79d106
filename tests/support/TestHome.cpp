#include "tests/support/TestHome.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "tests/support/Testing.h"

#include <QLocale>

namespace orvane::test {

TestHome::TestHome()
{
    constexpr std::pair<const char*, const char*> folders[] = {
        {"HOME", "home"},
        {"XDG_DATA_HOME", "data"},
        {"XDG_CONFIG_HOME", "config"},
        {"XDG_CACHE_HOME", "cache"},
        {"XDG_RUNTIME_DIR", "run"},
        {"ORVANE_SYSROOT", "root"},
    };
    for (const auto& [variable, name] : folders) {
        EXPECT_TRUE(succeeded(createDirectories(m_folder / name, 0700)));
        qputenv(variable, (m_folder / name).c_str());
    }

    const std::string noBus = "unix:path=" + m_folder / "no-bus";
    qputenv("DBUS_SESSION_BUS_ADDRESS", noBus.c_str());
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", noBus.c_str());
    // "offscreen:configfile=…" may give the screens a size of their own.
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");

    EXPECT_TRUE(succeeded(createDirectories(m_folder / "desktop", 0700)));
    for (const char* tool : {"xdg-open", "xdg-email"})
        EXPECT_TRUE(succeeded(writeFileAtomically(joinPath(m_folder / "desktop", tool),
                                                  "#!/bin/sh\nexit 0\n", 0755)));
    qputenv("PATH", QByteArray::fromStdString(m_folder / "desktop") + ':' + m_earlierPath);

    QLocale::setDefault(QLocale::c());
    UserDefaults::standard().reload();
}

TestHome::~TestHome()
{
    qputenv("PATH", m_earlierPath);
}

} // namespace orvane::test
