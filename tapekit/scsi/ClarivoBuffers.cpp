#include "tapekit/scsi/ClarivoBuffers.h"

#include <QtEndian>

#include <cstring>

namespace orvane {
namespace {

namespace width = clarivo_width;

QByteArray field(const QByteArray& block, int offset, qsizetype length)
{
    return block.mid(offset, length).leftJustified(length, '\0');
}

void unpackFirstBlock(ClarivoBuffers& to, const QByteArray& block)
{
    int at = UnpackCharBlock(0, width::kCartridgeID, to.CVCartridgeID, block);
    at = UnpackCharBlock(at, width::kMediaMfgSN, to.CVMediaMfgSN, block);
    at = UnpackCharBlock(at, width::kCreationTime, to.CVCreationTime, block);
    at = UnpackCharBlock(at, width::kCartridgeType, to.CVCartridgeType, block);
    at = UnpackCharBlock(at, width::kDriveMfg, to.CVDriveMfg, block);
    at = UnpackCharBlock(at, width::kProductType, to.CVProductType, block);
    at = UnpackFloatBlock(at, to.CVFWriteFwdTime, block);
    at = UnpackFloatBlock(at, to.CVFWriteRevTime, block);
    UnpackFloatBlock(at, std::span(to.CVWriteFwd).first(width::kWriteFwdHead), block);
}

void unpackSecondBlock(ClarivoBuffers& to, const QByteArray& block)
{
    int at = UnpackFloatBlock(0, std::span(to.CVWriteFwd).subspan(width::kWriteFwdHead), block);
    at = UnpackFloatBlock(at, to.CVFWriteRevCal, block);
    at = UnpackFloatBlock(at, to.CVReadRefFwd, block);
    at = UnpackFloatBlock(at, to.CVReadRefRev, block);
    UnpackFloatBlock(at, to.CVReadFwdCal, block);
}

void unpackThirdBlock(ClarivoBuffers& to, const QByteArray& block)
{
    int at = UnpackFloatBlock(0, to.CVReadRevCal, block);
    at = UnpackFloatBlock(at, to.CVWriteFwdCal, block);
    at = UnpackFloatBlock(at, to.CVWriteRevCal, block);
    at = UnpackFloatBlock(at, to.CVReadRefFwdTime, block);
    at = UnpackFloatBlock(at, to.CVReadRefRevTime, block);
    at = UnpackCharBlock(at, width::kMDS, to.CVMDS, block);
    at = UnpackIntBlock(at, {&to.CVLVB, 1}, block);
    at = UnpackCharBlock(at, width::kBlockLappingMap, to.CVBlockLappingMap, block);
    UnpackCharBlock(at, width::kUsage, to.CVUsage, block);
}

void unpackFourthBlock(ClarivoBuffers& to, const QByteArray& block)
{
    UnpackCharBlock(0, width::kToken, to.CVToken, block);
}

bool isBlockIndex(int index)
{
    return index >= 0 && index < kClarivoBlockCount;
}

} // namespace

ClarivoBuffers unpackClarivoBlocks(const DeviceReport& report)
{
    ClarivoBuffers buffers;
    for (int index = 0; index < kClarivoBlockCount; ++index) {
        if (const AttributeValue* block = report.attribute(kClarivoFirstAttribute + index))
            UnpackClarivo(buffers, index, bytesOf(*block));
    }
    return buffers;
}

void UnpackClarivo(ClarivoBuffers& buffers, int index, const QByteArray& block)
{
    if (block.isEmpty() || !isBlockIndex(index))
        return;
    constexpr std::array unpackers{unpackFirstBlock, unpackSecondBlock, unpackThirdBlock,
                                   unpackFourthBlock};
    SaveClarivoRawDataToHexDump(buffers, block, index);
    unpackers[index](buffers, block);
}

void SaveClarivoRawDataToHexDump(ClarivoBuffers& buffers, const QByteArray& block, int index)
{
    if (isBlockIndex(index))
        buffers.hexDump[index] = field(block, 0, kClarivoBlockSize).toHex().toUpper();
}

int UnpackCharBlock(int offset, int length, QByteArray& destination, const QByteArray& block)
{
    destination = field(block, offset, length);
    return offset + length;
}

int UnpackFloatBlock(int offset, std::span<float> destination, const QByteArray& block)
{
    const int length = static_cast<int>(destination.size_bytes());
    qFromBigEndian<float>(field(block, offset, length).constData(), std::ssize(destination),
                          destination.data());
    return offset + length;
}

int UnpackIntBlock(int offset, std::span<std::uint32_t> destination, const QByteArray& block)
{
    const int length = static_cast<int>(destination.size_bytes());
    std::memcpy(destination.data(), field(block, offset, length).constData(),
                destination.size_bytes());
    return offset + length;
}

QByteArray PackFloatArrayForClarivoFromArray(const QVariantList& numbers, int count)
{
    return PackFloatArrayForClarivoFromArrayWithOffset(numbers, count, 0);
}

QByteArray PackFloatArrayForClarivoFromArrayWithOffset(const QVariantList& numbers, int count,
                                                       int offset)
{
    QByteArray bytes;
    for (int i = offset; i < offset + count; ++i) {
        char word[sizeof(float)];
        qToBigEndian(numbers.value(i).toFloat(), word);
        bytes.append(word, sizeof word);
    }
    return bytes;
}

// The texts are ASCII. Latin-1, here and in the record, lets a stray byte go back as it came.
QByteArray PackCVStringField(const QString& text, int length)
{
    return field(text.toLatin1(), 0, length);
}

} // namespace orvane
