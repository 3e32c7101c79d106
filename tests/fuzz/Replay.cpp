// Stands in for libFuzzer where the compiler has none: runs the fuzz target once over each file
// that it is given, and over each file in each folder that it is given, so that the corpus is
// replayed by every build. Options, which only libFuzzer reads, are ignored.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> inputsOf(const std::filesystem::path& path)
{
    if (!std::filesystem::is_directory(path))
        return {path};
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file())
            inputs.push_back(entry.path());
    std::ranges::sort(inputs);
    return inputs;
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t replayed = 0;
    for (const std::string& argument : std::vector<std::string>(argv + 1, argv + argc)) {
        if (argument.starts_with('-'))
            continue;
        for (const std::filesystem::path& input : inputsOf(argument)) {
            std::ifstream file(input, std::ios::binary);
            if (!file) {
                std::fprintf(stderr, "Cannot read %s\n", input.c_str());
                return 1;
            }
            const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   bytes.size());
            ++replayed;
        }
    }
    // An empty or misplaced corpus would otherwise pass for one that holds no fault.
    if (replayed == 0) {
        std::fprintf(stderr, "No inputs to replay\n");
        return 1;
    }
    std::printf("Replayed %zu inputs\n", replayed);
    return 0;
}
