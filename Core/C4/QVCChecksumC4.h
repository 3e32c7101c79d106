#pragma once

#include "Core/MessageDigest.h"

namespace orvane {

inline constexpr std::uint16_t kQVCChecksumC4Length = 90;
inline constexpr auto kQVCChecksumC4String = "c4";
inline constexpr auto kQVCChecksumPaddingString = "1";

/// The C4 identifier: SHA-512 in base58 behind "c4". Its value is the identifier's 90 characters.
class QVCChecksumC4 final : public MessageDigest {
public:
    static const ChecksumClass kClass;

    QVCChecksumC4()
        : MessageDigest(kClass, "SHA512")
    {}

    /// Prefixes and pads a digest in base58; empty when it is too long.
    static QString c4HashStringWithSha512String(const QString& base58);

private:
    std::optional<QByteArray> digest() override;
};

} // namespace orvane
