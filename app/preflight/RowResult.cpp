#include "app/preflight/RowResult.h"

#include "tapekit/checks/TextHelpers.h"

namespace orvane {
namespace {

using enum CheckState;

QString driveTitle(const HardwareInfo& drive)
{
    const bool hasVendor = drive.hardwareVendor || drive.scsiVendor;
    const QString name = hasVendor ? drive.hardwareInfoString()
                                   : drive.productName.value_or(localized("Unknown LTO vendor"));
    if (drive.ltoGeneration.value_or(0) == 0 || !drive.productRevision)
        return name;
    return QString("%1 (%2, %3)")
        .arg(name, QString::number(*drive.ltoGeneration), *drive.productRevision);
}

RowResult rowForDrives(const HardwareResult& result)
{
    if (result.hardware.empty())
        return {initial, errorDescription(HardwareCheckError::notFound), result.remedy};

    QStringList titles;
    for (const HardwareInfo& drive : result.hardware)
        titles << driveTitle(drive);
    if (result.remedy)
        return {passedWithWarnings, titles.join(", ") + ", ", result.remedy};
    return {passed, titles.join(", ")};
}

} // namespace

RowResult rowFor(const HardwareResult& result)
{
    if (!result.error)
        return rowForDrives(result);
    if (result.error == HardwareCheckError::notFound)
        return {inProgress, localized("Looking for LTO drives...")};
    if (result.error == HardwareCheckError::incompatibleSasCard)
        return {passedWithWarnings, errorDescription(*result.error)};
    return {failed, result.text, result.remedy};
}

RowResult rowFor(const FuseResult& result)
{
    if (!result.error)
        return {passed, result.text, result.remedy};
    return {result.error == FuseError::versionNotValid ? passedWithWarnings : failed, result.text,
            result.remedy};
}

RowResult rowFor(const LTFSResult& result)
{
    if (!result.error)
        return {passed, result.text};
    switch (*result.error) {
    case LTFSError::versionInvalid:
    case LTFSError::unknownLTOVendor: return {passedWithWarnings, result.text, result.remedy};
    case LTFSError::icuNotFound: return {failed, errorDescription(*result.error), result.remedy};
    default: return {failed, result.text, result.remedy};
    }
}

} // namespace orvane
