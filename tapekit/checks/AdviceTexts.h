#pragma once

#include "tapekit/checks/Advice.h"

#include <QStringList>

/// The wording of every remedy.
namespace orvane::advice {

Advice joinTapeGroup(const QString& node);
Advice loadGenericDriver();
Advice loadAdapterDriver(const QString& adapter, const QString& modalias);
Advice installAdapterDriver(const HostbusAdapter& adapter);
/// Without an identifier the user is told how to find it.
Advice approveEnclosure(const QString& uniqueId = {});
Advice updateFirmware(const QString& vendor, const QString& revision);
Advice contact(const QString& whom);

Advice installFuse();
Advice updateFuse(const Version& wanted);
Advice allowFuseDevice();
Advice repairFuseHelper(const QString& helper);
Advice loadFuse();

Advice installLTFSTools(const QStringList& missingTools, const QStringList& searchedFolders);
Advice installVendorLTFS(Vendor vendor);
Advice repairLTFS(const QString& complaint);
Advice installLibrary(const QString& library);
Advice installICU();
Advice installBuildTools();

Advice nothingToDownload(const QString& item);

} // namespace orvane::advice
