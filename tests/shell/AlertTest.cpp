#include "app/base/AppNotifications.h"
#include "app/drawing/Look.h"
#include "app/shell/AlertPresenter.h"
#include "tapekit/base/DriveKeys.h"
#include "tests/support/windows/Windows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace orvane::test {
namespace {

using testing::ElementsAre;

class Alerts : public testing::Test {
protected:
    Alerts()
    {
        applyApplicationLook();
        window.show();
    }

    void ask(const QString& title, bool wantsText = false)
    {
        const ContinueBlock record = [this](const AppWarningAnswer& answer) {
            answers << QString::number(answer.returnCode) + answer.textField;
        };
        const Error error{.code = 20011,
                          .description = title,
                          .reason =
                              "It does not fit on this tape, but it can go on to further ones."};
        NotificationCenter::defaultCenter().post(QVLNotificationAppWarningOccurred,
                                                 {.error = error,
                                                  .customAlert = wantsText,
                                                  .continueBlock = record,
                                                  .buttonTitles = {"Continue", "Cancel"},
                                                  .localizedLabel = "Label"});
    }

    QWidget window;
    AlertPresenter presenter{window};
    QStringList answers;
};

TEST_F(Alerts, QuestionsWithOneCodeTakeTurnsWhileNoticesAreDropped)
{
    ask("First drive");
    ask("Second drive");
    postWarning({.code = 20011, .description = "A notice"});
    EXPECT_EQ(findAll<AlertSheet>().size(), 1);

    click(findAlert("First drive")->button(0));
    QTest::keyClick(findAlert("Second drive"), Qt::Key_Escape);
    EXPECT_THAT(answers, ElementsAre("1000", "1001"));
    EXPECT_TRUE(findAll<AlertSheet>().isEmpty());
    EXPECT_TRUE(presenter.activeAlertCodes().empty());
}

TEST_F(Alerts, TheTextSheetWantsATextAndAnswersNoOnEscape)
{
    ask("Source does not fit.", true);
    AlertSheet* sheet = findAlert();
    QTest::keyClick(find<QLineEdit>(), Qt::Key_Return);
    EXPECT_TRUE(answers.isEmpty());

    QTest::keyClicks(sheet->focusWidget(), " Day 1");
    saveScreenshot(sheet, "text-sheet");
    QTest::keyClick(find<QLineEdit>(), Qt::Key_Return);

    ask("Again", true);
    QTest::keyClicks(find<QLineEdit>(), "dropped");
    findAlert()->close();
    EXPECT_THAT(answers, ElementsAre("1000 Day 1", "1001"));
}

TEST_F(Alerts, QuittingAnswersOpenWaitingAndLateQuestionsWithNo)
{
    ask("Open", true);
    ask("Waiting");
    Sheet::setRefusesSheets(true);
    Sheet::endAllSheets();
    ask("Late");
    EXPECT_TRUE(findAll<AlertSheet>().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return answers.size() == 3; }));
    EXPECT_THAT(answers, testing::Each("1001"));
    Sheet::setRefusesSheets(false);
}

TEST_F(Alerts, ADeviceErrorGetsItsTextsAndShowsOnce)
{
    for (const int code : {0, 100, 100}) {
        NotificationCenter::defaultCenter().post(kQVTLTOKitDeviceErrorNotificationName,
                                                 {.errorCode = code});
    }
    EXPECT_THAT(presenter.activeAlertCodes(), ElementsAre(100));
    EXPECT_TRUE(showsText("A Thunderbolt device is found", findAlert("LTO device issue detected")));
    saveScreenshot(findAlert(), "device-error");
}

} // namespace
} // namespace orvane::test
