#pragma once

#include "platform/Error.h"
#include "platform/ScsiTransport.h"

#include <cstdint>
#include <memory>
#include <type_traits>

namespace orvane {

/// Names a device from its arrival to its departure. The kernel hands a node's name to the next
/// device that arrives; a handle is never used again, so a late command cannot reach a stranger.
using SCSIHandle = std::uint32_t;

SCSIHandle createSCSIHandle(const QString& node);
void releaseSCSIHandle(SCSIHandle handle);

/// Opens one device, for exclusive access, around a block of work. Usable on any thread.
class SCSILibInterface {
public:
    explicit SCSILibInterface(SCSIHandle handle)
        : m_handle(handle)
    {}

    SCSIHandle handle() const { return m_handle; }

    /// The Result that `block` returns for the open device, or the error of opening it.
    template <typename Block>
    std::invoke_result_t<Block, ScsiTransport&> performBlock(Block block) const
    {
        const auto device = open();
        if (!device)
            return failure(device.error());
        return block(**device);
    }

    /// The same for a block that returns a plain value.
    template <typename Block>
    Result<std::invoke_result_t<Block, ScsiTransport&>> performFetchBlock(Block block) const
    {
        return open().map([&](const auto& device) { return block(*device); });
    }

private:
    Result<std::unique_ptr<ScsiTransport>> open() const;

    SCSIHandle m_handle;
};

} // namespace orvane
