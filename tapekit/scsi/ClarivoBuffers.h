#pragma once

#include "tapekit/scsi/ClarivoKeys.h"

#include <QByteArray>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <span>

namespace orvane {

/// The calibration blocks of one cartridge, unpacked. Each detection starts with buffers of its
/// own, so a block that is missing stays zero.
struct ClarivoBuffers {
    QByteArray CVCartridgeID;
    QByteArray CVMediaMfgSN;
    QByteArray CVCreationTime;
    QByteArray CVCartridgeType;
    QByteArray CVDriveMfg;
    QByteArray CVProductType;
    QByteArray CVMDS;
    QByteArray CVToken;
    std::array<float, 16> CVFWriteFwdTime{};
    std::array<float, 16> CVFWriteRevTime{};
    std::array<float, 16> CVWriteFwd{};
    std::array<float, 16> CVFWriteRevCal{};
    std::array<float, 16> CVReadRefFwd{};
    std::array<float, 16> CVReadRefRev{};
    std::array<float, 8> CVReadFwdCal{};
    std::array<float, 8> CVReadRevCal{};
    std::array<float, 8> CVWriteFwdCal{};
    std::array<float, 8> CVWriteRevCal{};
    std::array<float, 4> CVReadRefFwdTime{};
    std::array<float, 4> CVReadRefRevTime{};
    std::uint32_t CVLVB = 0;
    QByteArray CVBlockLappingMap;
    QByteArray CVUsage;
    std::array<QByteArray, kClarivoBlockCount> hexDump;
};

/// Unpacks whichever of the four calibration attributes a poll report carries.
ClarivoBuffers unpackClarivoBlocks(const QVariantMap& report);

/// Unpacks block `index` (0 to 3). An empty block or another index changes nothing.
void UnpackClarivo(ClarivoBuffers& buffers, int index, const QByteArray& block);
void SaveClarivoRawDataToHexDump(ClarivoBuffers& buffers, const QByteArray& block, int index);

// These read one field of a block and return the offset behind it. Bytes that the block lacks
// count as zeros.
int UnpackCharBlock(int offset, int length, QByteArray& destination, const QByteArray& block);
int UnpackFloatBlock(int offset, std::span<float> destination, const QByteArray& block);
int UnpackIntBlock(int offset, std::span<std::uint32_t> destination, const QByteArray& block);

// These give the bytes of one field: big-endian floats, or a text cut or zero-padded to its width.
QByteArray PackFloatArrayForClarivoFromArray(const QVariantList& numbers, int count);
QByteArray PackFloatArrayForClarivoFromArrayWithOffset(const QVariantList& numbers, int count,
                                                       int offset);
QByteArray PackCVStringField(const QString& text, int length);

} // namespace orvane
