#include "tests/support/TestRunner.h"

#include "platform/Queues.h"

#include <QCoreApplication>
#include <gmock/gmock.h>

#include <csignal>

namespace orvane::test {

namespace {

class FreshSurroundings : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { m_home.emplace(); }

    void OnTestEnd(const testing::TestInfo&) override
    {
        Clock::setRate(1);
        waitForBackgroundWork();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_home.reset();
    }

    std::optional<TestHome> m_home;
};

} // namespace

TestRunner::TestRunner(int& argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshSurroundings);
}

int TestRunner::run()
{
    return RUN_ALL_TESTS();
}

} // namespace orvane::test
