#include "Core/MessageDigest.h"

#include <openssl/evp.h>

namespace orvane {

MessageDigest::MessageDigest(const ChecksumClass& checksumClass, const char* algorithmName)
    : QVCChecksum(checksumClass)
    , m_algorithm(EVP_MD_fetch(nullptr, algorithmName, nullptr), &EVP_MD_free)
    , m_context(EVP_MD_CTX_new(), &EVP_MD_CTX_free)
{
    MessageDigest::restart();
}

void MessageDigest::restart()
{
    m_isSound = m_algorithm && m_context
                && EVP_DigestInit_ex(m_context.get(), m_algorithm.get(), nullptr) == 1;
}

bool MessageDigest::feed(std::span<const std::byte> data)
{
    m_isSound = m_isSound && EVP_DigestUpdate(m_context.get(), data.data(), data.size()) == 1;
    return m_isSound;
}

std::optional<QByteArray> MessageDigest::digest()
{
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (!m_isSound || EVP_DigestFinal_ex(m_context.get(), bytes, &length) != 1)
        return std::nullopt;
    return QByteArrayView(bytes, length).toByteArray();
}

} // namespace orvane
