#include "platform/SleepInhibitor.h"

#include "platform/Program.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingReply>

namespace orvane {

namespace {

QDBusMessage loginManagerCall(const QString& method)
{
    return QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                          "org.freedesktop.login1.Manager", method);
}

QDBusMessage screenSaverCall(const QString& method)
{
    return QDBusMessage::createMethodCall("org.freedesktop.ScreenSaver",
                                          "/org/freedesktop/ScreenSaver",
                                          "org.freedesktop.ScreenSaver", method);
}

} // namespace

SleepInhibitor::SleepInhibitor(const QString& reason)
    : m_systemSleepAssertion(QDBusConnection::systemBus().asyncCall(
        loginManagerCall("Inhibit") << "idle" << program::displayName() << reason << "block"))
    , m_displaySleepAssertion(QDBusConnection::sessionBus().asyncCall(
          screenSaverCall("Inhibit") << program::displayName() << reason))
{}

SleepInhibitor::~SleepInhibitor()
{
    // An answer that is still on its way ends with our connection to the bus.
    const QDBusPendingReply<uint> cookie = m_displaySleepAssertion;
    if (cookie.isValid())
        QDBusConnection::sessionBus().send(screenSaverCall("UnInhibit") << cookie.value());
}

} // namespace orvane
