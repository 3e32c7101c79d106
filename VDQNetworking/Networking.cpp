#include "VDQNetworking/Networking.h"

#include "platform/Program.h"

namespace orvane {
namespace {

// The service may tell its clients apart by this, so it is the same on every system.
constexpr auto kPlatformInfix = "-macOS-";

QString orUnknown(const QString& text)
{
    return text.isEmpty() ? "??" : text;
}

} // namespace

QString Networking::defaultUserAgent()
{
    return orUnknown(QCoreApplication::applicationName()) + kPlatformInfix
           + orUnknown(QCoreApplication::applicationVersion()) + '-'
           + orUnknown(program::buildNumber());
}

} // namespace orvane
