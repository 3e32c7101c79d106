#pragma once

#include "Connect/Throttling/ThrottlingClock.h"
#include "VDQNetworking/Networking.h"

#include <QJsonObject>

#include <deque>
#include <map>

namespace orvane::test {

/// A clock and a service that move only inside runUntil(), on the test's own thread, so that hours
/// of the throttle's timing can be checked exactly.
class SteppedService {
public:
    struct Call {
        double time;
        QString line; ///< "PUT transfers/…"
        QJsonObject body;
    };

    std::unique_ptr<Networking> network();
    std::unique_ptr<ThrottlingClock> clock();

    void runUntil(double seconds);
    /// When each call started.
    std::vector<double> times() const;
    /// "time: uploaded size" for each update of a transfer.
    QStringList updates() const;

    std::deque<int> statuses; ///< For the next calls; 0 is a transport error. After them, `status`.
    int status = 200;
    double latency = 0;
    decltype(HTTPResponse::headers) headers;
    std::vector<Call> calls;

private:
    class SteppedNetwork;
    class SteppedClock;

    RequestResult<HTTPResponse> answer(const HTTPCall& call);

    double m_now = 0;
    int m_timerGeneration = 0;
    std::multimap<double, std::function<void()>> m_events;
};

} // namespace orvane::test
