#include "tapekit/base/LTFSArguments.h"

#include <algorithm>

namespace orvane {

bool isValidSyncType(const QVariant& syncType)
{
    const auto type = static_cast<LTFSSyncType>(syncType.toInt());
    return type >= LTFSSyncType::OnClose && type <= LTFSSyncType::OnUnmount;
}

QString stringForSyncType(const QVariant& syncType, const QVariant& syncTime)
{
    const auto type = static_cast<LTFSSyncType>(syncType.toInt());
    if (type == LTFSSyncType::OnClose)
        return "sync_type=close";
    if (type == LTFSSyncType::OnUnmount)
        return "sync_type=unmount";

    const qint64 minutes = syncTime.toLongLong();
    const bool usable = minutes >= 1 && minutes <= kQVTLTOLTFSMaximumSyncTime;
    return QString("sync_type=time@%1").arg(usable ? minutes : kQVTLTOLTFSDefaultSyncTime);
}

bool isLegalTapeName(const QString& name)
{
    return std::ranges::none_of(
        name, [](QChar c) { return kQVTLTOLTFSArgumentIllegalCharacters.contains(c); });
}

} // namespace orvane
