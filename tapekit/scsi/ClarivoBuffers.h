#pragma once

#include "tapekit/scsi/ClarivoKeys.h"
#include "tapekit/scsi/DeviceReport.h"

#include <QByteArray>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <span>

namespace orvane {

/// The widths of the blocks' fields, which follow each other without gaps.
namespace clarivo_width {

// In bytes.
inline constexpr int kCartridgeID = 10;
inline constexpr int kMediaMfgSN = 12;
inline constexpr int kCreationTime = 20;
inline constexpr int kCartridgeType = 8;
inline constexpr int kDriveMfg = 8;
inline constexpr int kProductType = 8;
inline constexpr int kMDS = 32;
inline constexpr int kBlockLappingMap = 8;
inline constexpr int kUsage = 64;
inline constexpr int kToken = 242;
inline constexpr int kWrittenToken = 32; ///< Only its beginning is written back.

// In numbers.
inline constexpr int kSeries = 16;
inline constexpr int kWriteFwdHead = 12; ///< What the first block has of that series.
inline constexpr int kRates = 8;
inline constexpr int kReferenceTimes = 4;

} // namespace clarivo_width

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
    std::array<float, clarivo_width::kSeries> CVFWriteFwdTime{};
    std::array<float, clarivo_width::kSeries> CVFWriteRevTime{};
    std::array<float, clarivo_width::kSeries> CVWriteFwd{};
    std::array<float, clarivo_width::kSeries> CVFWriteRevCal{};
    std::array<float, clarivo_width::kSeries> CVReadRefFwd{};
    std::array<float, clarivo_width::kSeries> CVReadRefRev{};
    std::array<float, clarivo_width::kRates> CVReadFwdCal{};
    std::array<float, clarivo_width::kRates> CVReadRevCal{};
    std::array<float, clarivo_width::kRates> CVWriteFwdCal{};
    std::array<float, clarivo_width::kRates> CVWriteRevCal{};
    std::array<float, clarivo_width::kReferenceTimes> CVReadRefFwdTime{};
    std::array<float, clarivo_width::kReferenceTimes> CVReadRefRevTime{};
    std::uint32_t CVLVB = 0;
    QByteArray CVBlockLappingMap;
    QByteArray CVUsage;
    std::array<QByteArray, kClarivoBlockCount> hexDump;
};

/// Unpacks whichever of the four calibration attributes a poll report carries.
ClarivoBuffers unpackClarivoBlocks(const DeviceReport& report);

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
