#include "engine/TransferStatus.h"

#include "tests/support/Testing.h"

#include <QCoreApplication>

namespace orvane::test {
namespace {

using State = QVLTransferState;

TEST(TransferStatus, PublishesEveryStateButOnlyTheLatestDetail)
{
    Clock::setRate(0);
    std::vector<TransferStatus::Values> published;
    TransferStatus status(
        [&](const TransferStatus::Values& values) { published.push_back(values); });

    runOffMainThread([&] {
        for (int file = 1; file <= 1000; ++file)
            status.setDetail(QString::number(file));
    });
    QCoreApplication::processEvents();
    EXPECT_TRUE(published.empty());
    Clock::advance(100ms);
    QCoreApplication::processEvents();
    ASSERT_EQ(published.size(), 1);
    EXPECT_EQ(published[0].detail, "1000");

    status.setState(State::Preparing);
    status.setState(State::Copying);
    QCoreApplication::processEvents();
    EXPECT_EQ(published.at(1).state, State::Preparing);
    EXPECT_EQ(published.at(2).state, State::Copying);
}

} // namespace
} // namespace orvane::test
