#include "tests/Connect/SteppedService.h"

#include <QJsonDocument>

namespace orvane::test {

class SteppedService::SteppedNetwork : public Networking {
public:
    explicit SteppedNetwork(SteppedService& service)
        : m_service(service)
    {}

private:
    void transmit(const HTTPCall& call, AnswerHandler handler) override
    {
        m_service.m_events.emplace(m_service.m_now + m_service.latency,
                                   std::bind_front(handler, m_service.answer(call)));
    }

    SteppedService& m_service;
};

class SteppedService::SteppedClock : public ThrottlingClock {
public:
    explicit SteppedClock(SteppedService& service)
        : m_service(service)
    {}

    Seconds now() const override { return Seconds(m_service.m_now); }

    void callAfter(Seconds delay, std::function<void()> work) override
    {
        const int generation = ++m_service.m_timerGeneration;
        m_service.m_events.emplace((now() + delay).count(), [this, generation, work] {
            if (generation == m_service.m_timerGeneration)
                work();
        });
    }

private:
    SteppedService& m_service;
};

std::unique_ptr<Networking> SteppedService::network()
{
    return std::make_unique<SteppedNetwork>(*this);
}

std::unique_ptr<ThrottlingClock> SteppedService::clock()
{
    return std::make_unique<SteppedClock>(*this);
}

void SteppedService::runUntil(double seconds)
{
    while (!m_events.empty() && m_events.begin()->first <= seconds) {
        const auto event = m_events.extract(m_events.begin());
        m_now = event.key();
        event.mapped()();
    }
    m_now = seconds;
}

std::vector<double> SteppedService::times() const
{
    std::vector<double> starts;
    for (const Call& call : calls)
        starts.push_back(call.time);
    return starts;
}

QStringList SteppedService::updates() const
{
    QStringList lines;
    for (const Call& call : calls) {
        if (call.line.startsWith("PUT transfers/"))
            lines.append(QString("%1: %2").arg(call.time).arg(call.body["uploaded_size"].toInt()));
    }
    return lines;
}

RequestResult<HTTPResponse> SteppedService::answer(const HTTPCall& call)
{
    QJsonObject body = QJsonDocument::fromJson(call.method().body().value_or("")).object();
    calls.push_back({m_now, call.method().text() + ' ' + call.path(), body});

    int code = status;
    if (!statuses.empty()) {
        code = statuses.front();
        statuses.pop_front();
    }
    if (code == 0)
        return tl::unexpected(RequestError::requestFailed({}));
    body.remove("transfers");
    body["id"] = "1";
    return HTTPResponse{code, headers, QJsonDocument(QJsonObject{{"data", body}}).toJson()};
}

} // namespace orvane::test
