#pragma once

#include "Core/QVCChecksum.h"

struct evp_md_ctx_st;
struct evp_md_st;

namespace orvane {

/// A checksum that OpenSSL computes.
class MessageDigest : public QVCChecksum {
protected:
    MessageDigest(const ChecksumClass& checksumClass, const char* algorithmName);

    void restart() final;
    bool feed(std::span<const std::byte> data) final;
    std::optional<QByteArray> digest() override;

private:
    std::unique_ptr<evp_md_st, void (*)(evp_md_st*)> m_algorithm;
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> m_context;
    bool m_isSound = false; ///< After any refusal there is no value, rather than a wrong one.
};

} // namespace orvane
