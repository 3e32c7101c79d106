#include "tapekit/checks/Versions.h"

#include <QJsonObject>

namespace orvane {
namespace {

constexpr std::pair<const char*, Version Versions::*> kEntries[] = {
    {"icuHp", &Versions::latestICUForHPE},
    {"icuIbm", &Versions::latestICUForIBM},
    {"icuQuantum", &Versions::latestICUForQuantum},
    {"ltfsHp", &Versions::latestLTFSForHPE},
    {"ltfsIbm", &Versions::latestLTFSForIbm},
    {"ltfsQuantum", &Versions::latestLTFSForQuantum},
    {"fuse", &Versions::latestMacFUSE},
    {"attoHba", &Versions::latestHbaForAtto},
    {"attoHbaGT", &Versions::latestHbaForAttoGT},
    {"arecaIntel", &Versions::latestHbaForArecaIntel},
    {"arecaAppleSilicon", &Versions::latestHbaForArecaAppleSilicon},
    {"arecaIntel1886", &Versions::latestHbaForArecaIntel1886},
    {"arecaAppleSilicon1886", &Versions::latestHbaForArecaAppleSilicon1886},
    {"fuse26", &Versions::latestMacOS26MacFUSE},
};

} // namespace

std::optional<Versions> Versions::fromJson(const QJsonObject& object)
{
    Versions versions;
    for (const auto& [key, member] : kEntries) {
        const auto version = Version::fromJson(object.value(key));
        if (!version)
            return std::nullopt;
        versions.*member = *version;
    }
    return versions;
}

const Version& Versions::latestLTFS(Vendor vendor) const
{
    if (vendor == Vendor::ibm)
        return latestLTFSForIbm;
    return vendor == Vendor::hp ? latestLTFSForHPE : latestLTFSForQuantum;
}

const Version& Versions::latestICU(Vendor vendor) const
{
    if (vendor == Vendor::ibm)
        return latestICUForIBM;
    return vendor == Vendor::hp ? latestICUForHPE : latestICUForQuantum;
}

const Version& Versions::latestHba(Atto driver) const
{
    return driver == Atto::v2 ? latestHbaForAtto : latestHbaForAttoGT;
}

const Version& Versions::latestArecaHba(Areca driver) const
{
    if (isAreca1886(driver))
        return driver == Areca::intel1886 ? latestHbaForArecaIntel1886
                                          : latestHbaForArecaAppleSilicon1886;
    return driver == Areca::intel ? latestHbaForArecaIntel : latestHbaForArecaAppleSilicon;
}

const Version& Versions::latestFuse(int systemVersion) const
{
    return systemVersion >= kSystemVersionOfSecondFuse ? latestMacOS26MacFUSE : latestMacFUSE;
}

} // namespace orvane
