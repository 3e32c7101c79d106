#pragma once

#include <QString>

/// The computer and the person at it, as logs and reports name them. For any thread.
namespace orvane::host {

QString hostName();

/// The login name.
QString userName();

/// The account's real name; the login name where it has none.
QString fullUserName();

/// "Debian GNU/Linux 12 (bookworm), kernel 6.1.0".
QString operatingSystemVersionString();

} // namespace orvane::host
