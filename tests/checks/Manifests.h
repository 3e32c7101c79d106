#pragma once

#include "platform/Services.h"
#include "platform/UserDefaults.h"
#include "tests/support/HttpServer.h"

namespace orvane::test {

inline const QString kDependenciesRequest = "GET /external/orvane/dependencies";

inline void useServer(Service service, const HttpServer& server)
{
    UserDefaults::standard().setValue(serviceSettingKey(service), server.url().toString());
}

inline QJsonObject dependencyManifest(const QString& fuseVersion)
{
    QJsonObject manifest{{"fuse", fuseVersion}, {"unknown", 1}};
    for (const char* key : {"icuHp", "icuIbm", "icuQuantum", "ltfsHp", "ltfsIbm", "ltfsQuantum",
                            "attoHba", "attoHbaGT", "arecaIntel", "arecaAppleSilicon",
                            "arecaIntel1886", "arecaAppleSilicon1886", "fuse26"})
        manifest[key] = "1.0";
    return manifest;
}

} // namespace orvane::test
