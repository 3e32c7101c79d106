#pragma once

#include <QString>

namespace orvane {

/// The title of a log parameter, or "Bad Page" for a page that has no titles.
QString getLogSense_Title(int page, int parameter);

// The same for one page each.
QString getLogSense02_Title(int parameter);
QString getLogSense03_Title(int parameter);
QString getLogSense0C_Title(int parameter);
QString getLogSense0D_Title(int parameter);
QString getLogSense11_Title(int parameter);
QString getLogSense14_Title(int parameter);
QString getLogSense17_Title(int parameter);
QString getLogSense1B_Title(int parameter);
QString getLogSense31_Title(int parameter);
QString getLogSense32_Title(int parameter);
QString getLogSense3C_Title(int parameter);

} // namespace orvane
