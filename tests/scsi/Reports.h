#pragma once

#include "tapekit/scsi/SCSILibDeviceController.h"
#include "tests/support/Testing.h"

namespace orvane::test {

/// Keeps what a device controller reports. Declare it before the controller.
class Reports {
public:
    SCSILibDeviceController::DeviceInfoReceived receiver()
    {
        return [this](const QString& scsiUID, const DeviceReport& report) {
            const std::lock_guard lock(m_mutex);
            m_reports[scsiUID] << report;
        };
    }

    QList<DeviceReport> of(const QString& scsiUID) const
    {
        const std::lock_guard lock(m_mutex);
        return m_reports.value(scsiUID);
    }

    /// The first report from now on that has this state; empty if none comes.
    DeviceReport next(const QString& scsiUID, SCSIDeviceState state) const
    {
        qsizetype index = of(scsiUID).size();
        const bool came = waitUntil([&] {
            const auto reports = of(scsiUID);
            while (index < reports.size() && reports[index].deviceState != state)
                ++index;
            return index < reports.size();
        });
        EXPECT_TRUE(came) << "no report with state " << static_cast<int>(state);
        return of(scsiUID).value(index);
    }

private:
    mutable std::mutex m_mutex;
    QMap<QString, QList<DeviceReport>> m_reports;
};

/// Receives the answer to one request, and fails the test if there is none or more than one.
template <typename T = void>
class Answer {
public:
    operator Completion<T>() const
    {
        return [state = m_state](Result<T> result) {
            const std::lock_guard lock(state->mutex);
            EXPECT_FALSE(state->result.has_value()) << "completed twice";
            state->result.emplace(std::move(result));
        };
    }

    bool hasCome() const
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->result.has_value();
    }

    Result<T> get() const
    {
        if (!waitUntil([this] { return hasCome(); }))
            throw std::runtime_error("the request never completed");
        return *m_state->result;
    }

    /// Empty on success.
    Error error() const { return get() ? Error() : get().error(); }

private:
    struct State {
        std::mutex mutex;
        std::optional<Result<T>> result;
    };

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace orvane::test
