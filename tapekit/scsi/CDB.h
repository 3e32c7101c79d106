#pragma once

#include "platform/Error.h"

#include <QByteArray>

#include <array>
#include <cstdint>

namespace orvane {

/// A command descriptor block. How much of it is used follows from its operation code.
using CDB = std::array<std::uint8_t, 16>;

enum class SCSIOpCode : std::uint8_t {
    TestUnitReady = 0x00,
    RequestSense = 0x03,
    Inquiry = 0x12,
    LoadUnload = 0x1B,
    LogSense = 0x4D,
    ReadAttribute = 0x8C,
    WriteAttribute = 0x8D,
    MoveMedium = 0xA5,
    ReadElementStatus = 0xB8,
};

Result<unsigned> cdbSize(const CDB& cdb);
/// Also zeroes the rest of the block.
Result<void> cdbSetOpCode(CDB& cdb, SCSIOpCode code);
Result<void> cdbSetValueAtByte(CDB& cdb, std::uint64_t value, unsigned byteIndex);
Result<void> cdbSetValueAtBytes(CDB& cdb, std::uint64_t value, unsigned firstByte,
                                unsigned lastByte);
Result<void> cdbSetValueAtByteAndBits(CDB& cdb, std::uint64_t value, unsigned byteIndex,
                                      unsigned hiBit, unsigned loBit);

/// Fills a block field by field and keeps the first error. Positions come before the value.
class CDBBuilder {
public:
    explicit CDBBuilder(SCSIOpCode code);

    CDBBuilder& byte(unsigned index, std::uint64_t value);
    CDBBuilder& bytes(unsigned first, unsigned last, std::uint64_t value);
    CDBBuilder& bits(unsigned index, unsigned hiBit, unsigned loBit, std::uint64_t value);

    Result<QByteArray> build() const;

private:
    CDB m_cdb{};
    Result<void> m_outcome;
};

} // namespace orvane
