#pragma once

#include <string_view>

/// What the LTFS tools print. All of it goes to standard error, and a closed pipe does no harm.
namespace orvane::sim {

inline constexpr std::string_view toolVersion = "2.4.8.4 (Simulated)";

/// From now on each message begins with the thread's number in hexadecimal, as those of ltfs do.
void numberMessages();

/// Prints "LTFS", the identifier and the text.
void say(std::string_view identifier, std::string_view text);

/// Prints a message that has its identifier already, if asked in two writes with a pause between.
void sayWhole(std::string_view message, bool split = false);

void printLine(std::string_view line);

} // namespace orvane::sim
