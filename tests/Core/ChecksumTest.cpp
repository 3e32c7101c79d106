#include "Core/C4/QVCChecksumC4.h"
#include "Core/MD5/QVCChecksumMD5.h"
#include "Core/SHA1/QVCChecksumSHA1.h"
#include "Core/SHA512/QVCChecksumSHA512.h"
#include "Core/xxHash64/QVCChecksumXXHash64BE.h"
#include "engine/record/TransferPreferences.h"
#include "platform/ChildProcess.h"
#include "platform/UserDefaults.h"
#include "tests/support/Testing.h"

namespace orvane::test {
namespace {

QString checksumOf(const ChecksumClass& algorithm, std::string_view bytes, std::size_t chunk)
{
    const auto checksum = algorithm.create();
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        checksum->updateWithBytes(bytes.data() + at, std::min(chunk, bytes.size() - at));
    EXPECT_EQ(checksum->bytesRead(), bytes.size());
    EXPECT_EQ(checksum->value()->size(), algorithm.length);
    return checksum->valueString();
}

TEST(Checksum, MatchesPublishedVectorsInAnyChunking)
{
    const std::tuple<const ChecksumClass&, const char*, const char*> vectors[] = {
        {QVCChecksumMD5::kClass, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {QVCChecksumMD5::kClass, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {QVCChecksumSHA1::kClass, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {QVCChecksumSHA512::kClass, "abc",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
         "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
        {QVCChecksumXXHash64BE::kClass, "", "ef46db3751d8e999"},
        {QVCChecksumXXHash64BE::kClass, "abc", "44bc2cf5ad770999"},
        {QVCChecksumXXHash64::kClass, "abc", "990977adf52cbc44"},
        {QVCChecksumC4::kClass, "",
         "c459dsjfscH38cYeXXYogktxf4Cd9ibshE3BHUo6a58hBXmRQdZrAkZzsWcbWtDg5oQstpDuni4Hirj75GEmTc1sFT"},
        {QVCChecksumC4::kClass, "foo",
         "c45xZeXwMSpqXjpDumcHMA6mhoAmGHkUo7r9WmN2UgSEQzj9KjgseaQdkEJ11fGb5S1WEENcV3q8RFWwEeVpC7Fjk2"},
    };
    for (const auto& [algorithm, input, expected] : vectors) {
        for (const std::size_t chunk : {1, 2, 100})
            EXPECT_EQ(checksumOf(algorithm, input, chunk), expected) << algorithm.name;
    }
    EXPECT_EQ(QVCChecksumC4::c4HashStringWithSha512String(QString(86, 'z')),
              "c411" + QString(86, 'z'));
}

TEST(Checksum, AgreesWithTheSystemsTools)
{
    const TemporaryFolder folder;
    const std::string content = randomBytes(3'000'001);
    const std::string file = folder.write("clip", content);

    const std::pair<const ChecksumClass&, const char*> tools[] = {
        {QVCChecksumMD5::kClass, "md5sum"},
        {QVCChecksumSHA1::kClass, "sha1sum"},
        {QVCChecksumSHA512::kClass, "sha512sum"},
        {QVCChecksumXXHash64BE::kClass, "xxh64sum"},
    };
    for (const auto& [algorithm, tool] : tools) {
        const std::string line =
            runProcess({.program = tool, .arguments = {file}}).value().standardOutput;
        for (const std::size_t chunk : {4099, 1 << 20})
            EXPECT_EQ(checksumOf(algorithm, content, chunk).toStdString(),
                      line.substr(0, line.find(' ')));
    }
}

TEST(Checksum, IsDigestedOnceAndKeepsItsErrorAcrossResets)
{
    QVCChecksumMD5 checksum;
    checksum.updateWithBytes("abc", 3);
    const auto value = checksum.value();
    EXPECT_FALSE(checksum.updateWithData(std::as_bytes(std::span("more"))));
    EXPECT_EQ(checksum.bytesRead(), 3u);
    EXPECT_TRUE(checksum.isEqualToChecksum(value));

    checksum.failWithErrorCode(EIO);
    checksum.reset();
    EXPECT_EQ(checksum.errorCode(), EIO);
    EXPECT_EQ(checksum.description(), "QVCChecksumMD5: d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_FALSE(QVCChecksum().isEqualToChecksum(std::nullopt));
}

TEST(Checksum, PrintsStoredSlots)
{
    std::array<std::byte, 16> slot{};
    slot[8] = std::byte{0xFF};
    EXPECT_EQ(QVCChecksumMD5::kClass.stringForBytes(slot), "-");
    slot[7] = std::byte{0x0A};
    EXPECT_EQ(QVCChecksumXXHash64BE::kClass.stringForBytes(slot), "000000000000000a");
}

TEST(ChecksumPreference, OnlyAlgorithmsThatFitARecordCanBeChosen)
{
    UserDefaults::standard().setValue("ChecksumType", "sha512");
    EXPECT_EQ(&preferences::checksum(), &QVCChecksumXXHash64BE::kClass);
    EXPECT_EQ(UserDefaults::standard().stringForKey("ChecksumType"), "xxhash64be");

    preferences::setChecksum(QVCChecksumMD5::kClass);
    preferences::setChecksum(QVCChecksumSHA1::kClass);
    EXPECT_EQ(&preferences::checksum(), &QVCChecksumMD5::kClass);
}

} // namespace
} // namespace orvane::test
