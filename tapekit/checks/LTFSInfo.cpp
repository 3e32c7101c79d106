#include "tapekit/checks/LTFSInfo.h"

#include "platform/Queues.h"
#include "tapekit/ltfs/LTFSBanner.h"
#include "tapekit/ltfs/OrvaneLTFS.h"

namespace orvane {
namespace {

LTFSBanner bannerOfToolInUse(bool isOwn)
{
    const LTFSSearch search = isOwn ? LTFSSearch::everywhere : LTFSSearch::vendorOnly;
    if (!isMainThread())
        return ltfsBanner(search);
    if (const auto known = lastLTFSBanner(search))
        return *known;
    runInBackground([search] { ltfsBanner(search); });
    return {};
}

} // namespace

QString LTFSInfo::prettyLTFSVersion()
{
    const bool isOwn = OrvaneLTFS::shared().enabled();
    const LTFSBanner banner = bannerOfToolInUse(isOwn);
    if (!banner.hasStarted)
        return "-";
    if (isOwn)
        return OrvaneLTFS::name() + ' ' + OrvaneLTFS::versionFromToolOutput(banner.output);
    return banner.version().isEmpty() ? "-" : banner.vendor().name() + ' ' + banner.version();
}

bool LTFSInfo::isVendorHP()
{
    return bannerOfToolInUse(OrvaneLTFS::shared().enabled()).vendor().supported == Vendor::hp;
}

} // namespace orvane
