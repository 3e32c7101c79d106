#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace orvane {

/// Reports a file's size once a second, 0 when it cannot be read, until it is stopped or destroyed.
class QVLPeriodicFileSizeCalculator {
public:
    using Block = std::function<void(std::uint64_t size)>;

    QVLPeriodicFileSizeCalculator(std::string path, Block block);

    /// The first report comes on the calling thread, the later ones on the calculator's own.
    void start();
    void stop() { m_thread.request_stop(); }

private:
    void report() const;

    const std::string m_path;
    const Block m_block;
    std::jthread m_thread;
};

} // namespace orvane
