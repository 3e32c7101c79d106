#pragma once

#include "Connect/API/TransferGroup.h"

namespace orvane::test {

inline DiskCreate sampleDisk(Disk::DiskType type = Disk::DiskType::source)
{
    return {type, QUuid("{abcdef01-2345-4678-9abc-def012345678}"), "Card", 0, "msdos"};
}

inline TransferUpdate sampleUpdate(const QUuid& id, qint64 uploadedSize,
                                   Transfer::State state = Transfer::State::transferring)
{
    return {id, {.totalSize = 1000, .uploadedSize = uploadedSize, .state = state}};
}

inline TransferGroupCreate sampleGroup(const QUuid& transferID)
{
    return {QUuid::createUuid(), sampleDisk(), {{transferID, sampleDisk()}}};
}

} // namespace orvane::test
