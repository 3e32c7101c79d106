#include "tapekit/checks/Advice.h"

namespace orvane {

void presentAdvice(const Advice& advice)
{
    NotificationCenter::defaultCenter().post(kQVLNotificationCheckAdvice, advice);
}

DownloadInfo adviceRemedy(const QString& message, const Advice& advice)
{
    return {message, [advice] { presentAdvice(advice); }};
}

} // namespace orvane
