#include "tapekit/checks/Advice.h"

#include "platform/NotificationCenter.h"

namespace orvane {

void presentAdvice(const Advice& advice)
{
    NotificationCenter::defaultCenter().postOnMain(
        kQVLNotificationCheckAdvice, {{kCheckAdviceKey, QVariant::fromValue(advice)}});
}

DownloadInfo adviceRemedy(const QString& message, const Advice& advice)
{
    return {message, [advice] { presentAdvice(advice); }};
}

} // namespace orvane
