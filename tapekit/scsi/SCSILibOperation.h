#pragma once

#include "platform/Clock.h"
#include "tapekit/scsi/SCSIErrors.h"
#include "tapekit/scsi/SCSILibInterface.h"

#include <stop_token>

namespace orvane {

/// One request to one device. The operation queue owns it and calls main() exactly once, also when
/// it has been cancelled; main() then calls the request's completion exactly once.
class SCSILibOperation {
public:
    explicit SCSILibOperation(SCSIHandle handle)
        : m_interface(handle)
    {}
    virtual ~SCSILibOperation() = default;

    virtual void main() = 0;

    SCSIHandle handle() const { return m_interface.handle(); }

    /// Ends a wait between tries at once; a command in flight runs to its end. Any thread may call.
    void cancel() { m_stop.request_stop(); }
    bool isCancelled() const { return m_stop.stop_requested(); }

    static Error cancellationError();

protected:
    const SCSILibInterface& interface() const { return m_interface; }

    template <typename Try>
    std::invoke_result_t<Try> tryOnce(Try attempt) const
    {
        if (isCancelled())
            return failure(cancellationError());
        return attempt();
    }

    /// The outcome of the first try that succeeds, or of the last. Every failure is followed by a
    /// wait, which also gives the device a rest before the next operation.
    template <typename Try>
    std::invoke_result_t<Try> tryRepeatedly(Clock::Duration interval, Try attempt) const
    {
        for (int counter = 1;; ++counter) {
            auto outcome = tryOnce(attempt);
            if (outcome)
                return outcome;
            if (!wait(interval))
                return failure(cancellationError());
            if (counter == kMostTries)
                return outcome;
        }
    }

    /// Returns false if the operation is cancelled.
    bool wait(Clock::Duration interval) const;

private:
    static constexpr int kMostTries = 4;

    SCSILibInterface m_interface;
    std::stop_source m_stop;
};

} // namespace orvane
