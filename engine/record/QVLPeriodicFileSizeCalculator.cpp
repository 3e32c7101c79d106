#include "engine/record/QVLPeriodicFileSizeCalculator.h"

#include "platform/Clock.h"
#include "platform/Files.h"

namespace orvane {

QVLPeriodicFileSizeCalculator::QVLPeriodicFileSizeCalculator(std::string path, Block block)
    : m_path(std::move(path))
    , m_block(std::move(block))
{}

void QVLPeriodicFileSizeCalculator::start()
{
    report();
    m_thread = std::jthread([this](const std::stop_token& stop) {
        while (Clock::sleepFor(1s, stop))
            report();
    });
}

void QVLPeriodicFileSizeCalculator::report() const
{
    const auto status = linkStatus(m_path);
    m_block(status ? status->st_size : 0);
}

} // namespace orvane
