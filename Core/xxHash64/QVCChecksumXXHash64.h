#pragma once

#include "Core/QVCChecksum.h"

struct XXH64_state_s;

namespace orvane {

inline constexpr std::uint16_t kQVCXXHash64Length = 8;

/// xxHash64 with seed 0, least significant byte first.
class QVCChecksumXXHash64 : public QVCChecksum {
public:
    static const ChecksumClass kClass;

    QVCChecksumXXHash64()
        : QVCChecksumXXHash64(kClass)
    {}

protected:
    explicit QVCChecksumXXHash64(const ChecksumClass& checksumClass);

    std::uint64_t hash() const;

private:
    void restart() final;
    bool feed(std::span<const std::byte> data) final;
    std::optional<QByteArray> digest() override;

    std::unique_ptr<XXH64_state_s, void (*)(XXH64_state_s*)> m_hashState;
};

} // namespace orvane
