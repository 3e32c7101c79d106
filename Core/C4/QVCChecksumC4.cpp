#include "Core/C4/QVCChecksumC4.h"

#include <openssl/bn.h>

namespace orvane {

namespace {

/// Leading zeros are left out: the identifier's padding is the digit for zero.
std::optional<QString> base58(const QByteArray& bytes)
{
    constexpr std::string_view digits =
        "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";
    const std::unique_ptr<BIGNUM, decltype(&BN_free)> number(
        BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()), nullptr),
        &BN_free);
    if (!number)
        return std::nullopt;

    QString text;
    while (!BN_is_zero(number.get()))
        text.prepend(digits.at(BN_div_word(number.get(), digits.size())));
    return text;
}

} // namespace

const ChecksumClass QVCChecksumC4::kClass{.className = "QVCChecksumC4",
                                          .name = "c4",
                                          .prettyName = "C4",
                                          .length = kQVCChecksumC4Length,
                                          .create = ChecksumClass::make<QVCChecksumC4>,
                                          .valueIsText = true};

QString QVCChecksumC4::c4HashStringWithSha512String(const QString& base58)
{
    const QString prefix = kQVCChecksumC4String;
    const qsizetype missing = kQVCChecksumC4Length - prefix.size() - base58.size();
    if (missing < 0)
        return {};
    return prefix + QString(kQVCChecksumPaddingString).repeated(missing) + base58;
}

std::optional<QByteArray> QVCChecksumC4::digest()
{
    const auto sha512 = MessageDigest::digest();
    const auto text = sha512 ? base58(*sha512) : std::nullopt;
    if (!text)
        return std::nullopt;
    return c4HashStringWithSha512String(*text).toLatin1();
}

} // namespace orvane
