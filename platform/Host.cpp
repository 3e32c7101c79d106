#include "platform/Host.h"

#include <QSysInfo>

#include <array>

#include <pwd.h>
#include <unistd.h>

namespace orvane::host {

namespace {

QString accountField(char* passwd::*field)
{
    passwd account{};
    passwd* found = nullptr;
    std::array<char, 4096> buffer{};
    ::getpwuid_r(::getuid(), &account, buffer.data(), buffer.size(), &found);
    return found ? QString::fromUtf8(account.*field) : QString();
}

} // namespace

QString hostName()
{
    std::array<char, 1024> name{};
    ::gethostname(name.data(), name.size() - 1);
    return QString::fromUtf8(name.data());
}

QString userName()
{
    const QString name = accountField(&passwd::pw_name);
    return name.isEmpty() ? QString::number(::getuid()) : name;
}

QString fullUserName()
{
    // Room and telephone numbers follow the name, after commas.
    const QString name = accountField(&passwd::pw_gecos).section(',', 0, 0);
    return name.isEmpty() ? userName() : name;
}

QString operatingSystemVersionString()
{
    return QSysInfo::prettyProductName() + ", kernel " + QSysInfo::kernelVersion();
}

} // namespace orvane::host
