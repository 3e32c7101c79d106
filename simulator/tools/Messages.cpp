#include "simulator/tools/Messages.h"

#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace orvane::sim {

namespace {

constexpr std::chrono::milliseconds pauseInSplitLine{50};
constexpr std::size_t splitAfter = std::string_view("LTFS12").size();

bool isNumbered = false;

void print(std::string_view text)
{
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
}

} // namespace

void numberMessages()
{
    isNumbered = true;
}

void say(std::string_view identifier, std::string_view text)
{
    sayWhole(fmt::format("LTFS{} {}", identifier, text));
}

void sayWhole(std::string_view message, bool split)
{
    const std::string number = isNumbered ? fmt::format("{:x} ", ::gettid()) : "";
    const std::string line = fmt::format("{}{}\n", number, message);
    const std::size_t cut = split ? std::min(line.size(), number.size() + splitAfter) : 0;
    if (split) {
        print(line.substr(0, cut));
        std::this_thread::sleep_for(pauseInSplitLine);
    }
    print(line.substr(cut));
}

void printLine(std::string_view line)
{
    print(fmt::format("{}\n", line));
}

} // namespace orvane::sim
