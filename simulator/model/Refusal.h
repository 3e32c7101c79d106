#pragma once

#include "platform/Error.h"

#include <concepts>
#include <stdexcept>
#include <system_error>

namespace orvane::sim {

/// What the simulator cannot do it throws. The text ends up as a refusal on the control interface,
/// a message on the command line or a failed test.
[[noreturn]] inline void refuse(const QString& reason)
{
    throw std::runtime_error(reason.toStdString());
}

/// Passes on the result of a system call, or throws its errno.
auto checked(std::integral auto result, const std::string& subject)
{
    if (result < 0)
        throw std::system_error(errno, std::generic_category(), subject);
    return result;
}

/// Passes on a value, or throws the error.
template <typename T>
T checked(Result<T> result)
{
    if (!result)
        refuse(result.error().toString());
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

} // namespace orvane::sim
