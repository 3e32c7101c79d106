#include "tapekit/scsi/CDB.h"

#include "tapekit/scsi/SCSIErrors.h"

namespace orvane {
namespace {

/// By the group of the operation code. The vendors' groups have no standard length.
constexpr std::array<unsigned, 8> cdbSizes{6, 10, 10, 6, 16, 12, 0, 0};

constexpr std::array<std::uint64_t, 8> byteMasks{
    0xFF,         0xFFFF,         0xFFFFFF,         0xFFFFFFFF,
    0xFFFFFFFFFF, 0xFFFFFFFFFFFF, 0xFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF};

constexpr std::array<unsigned, 8> bitMasks{1, 3, 7, 15, 31, 63, 127, 255};

unsigned lengthOf(const CDB& cdb)
{
    return cdbSizes[cdb[0] >> 5];
}

tl::unexpected<Error> refuse(const char* text)
{
    return failure(errorWithCode(SCSIErrorCode::BadCDB, text));
}

} // namespace

Result<unsigned> cdbSize(const CDB& cdb)
{
    if (lengthOf(cdb) == 0)
        return refuse("cdbSize zero");
    return lengthOf(cdb);
}

Result<void> cdbSetOpCode(CDB& cdb, SCSIOpCode code)
{
    cdb = {static_cast<std::uint8_t>(code)};
    if (lengthOf(cdb) == 0)
        return refuse("cdbSetOpCode: cdbSize zero");
    return {};
}

Result<void> cdbSetValueAtByte(CDB& cdb, std::uint64_t value, unsigned byteIndex)
{
    if (value > byteMasks[0])
        return refuse("cdbSetValueAtByte: bad value");
    if (byteIndex == 0 || byteIndex >= lengthOf(cdb))
        return refuse("cdbSetValueAtByte: byteIndex range error");
    cdb[byteIndex] = static_cast<std::uint8_t>(value);
    return {};
}

Result<void> cdbSetValueAtBytes(CDB& cdb, std::uint64_t value, unsigned firstByte,
                                unsigned lastByte)
{
    if (firstByte == 0 || firstByte >= lengthOf(cdb) || lastByte >= lengthOf(cdb))
        return refuse("cdbSetValueAtBytes: lobyteIndex error");
    if (lastByte < firstByte || lastByte - firstByte >= byteMasks.size()
        || value > byteMasks[lastByte - firstByte])
        return refuse("cdbSetValueAtBytes: byteCount/value error");
    for (unsigned i = lastByte; i >= firstByte; --i, value >>= 8)
        cdb[i] = static_cast<std::uint8_t>(value);
    return {};
}

Result<void> cdbSetValueAtByteAndBits(CDB& cdb, std::uint64_t value, unsigned byteIndex,
                                      unsigned hiBit, unsigned loBit)
{
    if (hiBit >= bitMasks.size() || loBit >= bitMasks.size())
        return refuse("cdbSetValueAtByteAndBits: hiBit / loBit too large");
    if (hiBit < loBit)
        return refuse("cdbSetValueAtByteAndBits: bitCount out of range");
    const unsigned mask = bitMasks[hiBit - loBit];
    if (value > mask)
        return refuse("cdbSetValueAtByteAndBits: mask too large");
    if (byteIndex >= lengthOf(cdb))
        return refuse("cdbSetValueAtByteAndBits: byteIndex too large");
    cdb[byteIndex] =
        static_cast<std::uint8_t>((cdb[byteIndex] & ~(mask << loBit)) | value << loBit);
    return {};
}

CDBBuilder::CDBBuilder(SCSIOpCode code)
    : m_outcome(cdbSetOpCode(m_cdb, code))
{}

CDBBuilder& CDBBuilder::byte(unsigned index, std::uint64_t value)
{
    if (m_outcome)
        m_outcome = cdbSetValueAtByte(m_cdb, value, index);
    return *this;
}

CDBBuilder& CDBBuilder::bytes(unsigned first, unsigned last, std::uint64_t value)
{
    if (m_outcome)
        m_outcome = cdbSetValueAtBytes(m_cdb, value, first, last);
    return *this;
}

CDBBuilder& CDBBuilder::bits(unsigned index, unsigned hiBit, unsigned loBit, std::uint64_t value)
{
    if (m_outcome)
        m_outcome = cdbSetValueAtByteAndBits(m_cdb, value, index, hiBit, loBit);
    return *this;
}

Result<QByteArray> CDBBuilder::build() const
{
    return m_outcome.and_then([this] { return cdbSize(m_cdb); }).map([this](unsigned size) {
        return QByteArray(reinterpret_cast<const char*>(m_cdb.data()), size);
    });
}

} // namespace orvane
