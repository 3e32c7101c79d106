#include "Core/MD5/QVCChecksumMD5.h"
#include "Core/xxHash64/QVCChecksumXXHash64BE.h"
#include "benchmarks/support/Scorecard.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <xxhash.h>

using namespace orvane;

namespace {

constexpr int kChunksPerFile = 32;
constexpr int kRounds = 40;
constexpr double kTarget = 0.97;

using Hasher = void (*)(std::string_view chunk);

template <typename Checksum>
void withOurClass(std::string_view chunk)
{
    Checksum checksum;
    for (int i = 0; i < kChunksPerFile; ++i)
        checksum.updateWithBytes(chunk.data(), chunk.size());
    benchmark::DoNotOptimize(checksum.value());
}

void withLibxxhash(std::string_view chunk)
{
    XXH64_state_t* state = XXH64_createState();
    XXH64_reset(state, 0);
    for (int i = 0; i < kChunksPerFile; ++i)
        XXH64_update(state, chunk.data(), chunk.size());
    benchmark::DoNotOptimize(XXH64_digest(state));
    XXH64_freeState(state);
}

void withOpenSsl(std::string_view chunk)
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_md5(), nullptr);
    for (int i = 0; i < kChunksPerFile; ++i)
        EVP_DigestUpdate(context, chunk.data(), chunk.size());
    unsigned char digest[EVP_MAX_MD_SIZE];
    EVP_DigestFinal_ex(context, digest, nullptr);
    EVP_MD_CTX_free(context);
}

/// The two take turns and each keeps its best round, so that a busy moment favours neither.
bench::Comparison race(const char* title, Hasher ours, const char* library, Hasher bare)
{
    const std::string chunk = test::randomBytes(1 << 20);
    const auto speedOf = [&](Hasher hash) {
        return kChunksPerFile * double(chunk.size()) / 1e6
               / bench::secondsFor([&] { hash(chunk); });
    };

    bench::Comparison result{.title = title, .referenceName = library, .unit = "MB/s"};
    for (int round = 0; round < kRounds; ++round) {
        result.ours = std::max(result.ours, speedOf(ours));
        result.reference = std::max(result.reference, speedOf(bare));
    }
    return result;
}

} // namespace

int main()
{
    bench::Scorecard card;
    card.expectRatioAtLeast(kTarget,
                            race("xxHash64, 1 MiB at a time", withOurClass<QVCChecksumXXHash64BE>,
                                 "libxxhash", withLibxxhash));
    card.expectRatioAtLeast(kTarget, race("MD5, 1 MiB at a time", withOurClass<QVCChecksumMD5>,
                                          "OpenSSL", withOpenSsl));
    return card.exitStatus();
}
