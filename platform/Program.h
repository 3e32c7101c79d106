#pragma once

#include <QString>

/// What the program is called; constants of the build.
namespace orvane::program {

/// Names the program's folders and signs its log lines.
QString bundleName();
QString displayName();
QString version();
QString buildNumber();

} // namespace orvane::program
