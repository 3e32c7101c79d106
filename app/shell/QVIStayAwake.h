#pragma once

#include "platform/SleepInhibitor.h"

#include <optional>

namespace orvane {

/// Keeps the computer and its display awake, so that idle sleep interrupts no archive. The
/// application holds one from start-up to the quit.
class QVIStayAwake {
public:
    /// Throws std::invalid_argument for a reason of more than 128 characters.
    explicit QVIStayAwake(const QString& reason);

    void stop() { m_assertions.reset(); }

private:
    std::optional<SleepInhibitor> m_assertions;
};

} // namespace orvane
