#include "app/drawing/Look.h"
#include "app/drawing/QVUIStyleKit.h"
#include "app/widgets/ImageButton.h"
#include "app/widgets/Keyboard.h"
#include "app/widgets/LogoViews.h"
#include "app/widgets/QVCCollectionViewGridLayout.h"
#include "app/widgets/QVIActionOnFirstResponder.h"
#include "app/widgets/QVIActionTextField.h"
#include "app/widgets/QVLDottedLineBox.h"
#include "app/widgets/QVLSegmentedControl.h"
#include "app/widgets/QVLThemeController.h"
#include "app/widgets/RibbonViews.h"
#include "tests/drawing/Pixels.h"
#include "tests/support/Testing.h"

#include <QApplication>
#include <QCheckBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyle>
#include <QTest>

namespace orvane::test {
namespace {

TEST(Controls, AnImageButtonSwapsItsImageWhilePressed)
{
    ImageButton button;
    button.setImage(QVUIStyleKit::imageOfIconLogWithSize({20, 20}, Qt::red));
    button.setAlternateImage(QVUIStyleKit::imageOfIconLogWithSize({20, 20}, Qt::blue));
    button.resize(button.sizeHint());
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_THAT(picture(button).pixelColor(2, 10), IsAbout(Qt::blue));
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_THAT(picture(button).pixelColor(2, 10), IsAbout(Qt::red));
}

TEST(Controls, ACheckBoxShowsTheKeyboardFocusAroundItsTitleWhetherTickedOrNot)
{
    applyApplicationLook();
    for (const bool ticked : {false, true}) {
        QCheckBox box("Use compression");
        box.setChecked(ticked);
        box.resize(box.sizeHint() + QSize(8, 8));
        box.show();
        QApplication::setActiveWindow(&box);
        box.setAttribute(Qt::WA_KeyboardFocusChange);
        box.setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(box.hasFocus());
        const QImage focused = picture(box);
        box.clearFocus();
        const QImage plain = picture(box);

        // Beyond the box itself and its gap, where only the title is.
        const int title = box.style()->pixelMetric(QStyle::PM_IndicatorWidth)
                          + box.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
        int changed = 0;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = title; x < plain.width(); ++x)
                changed += focused.pixel(x, y) != plain.pixel(x, y);
        }
        EXPECT_GT(changed, box.width() - title) << (ticked ? "ticked" : "not ticked");
    }
}

TEST(Controls, TextFieldsActOnlyWhileTheirTargetLives)
{
    QVIActionTextField link;
    QVIActionOnFirstResponder field;
    int actions = 0;
    const auto useBoth = [&] {
        QTest::mouseClick(&link, Qt::LeftButton);
        QTest::keyClick(&link, Qt::Key_Return);
        QFocusEvent focus(QEvent::FocusIn);
        QCoreApplication::sendEvent(&field, &focus);
    };
    {
        QObject target;
        link.setTarget(&target, [&] { ++actions; });
        field.setTarget(&target, [&] { ++actions; });
        useBoth();
        EXPECT_EQ(actions, 3);
        EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    }
    useBoth();
    EXPECT_EQ(actions, 3);
    EXPECT_EQ(link.cursor().shape(), Qt::ArrowCursor);
}

TEST(Controls, SegmentsReportOnlyTheUsersChoice)
{
    QVLSegmentedControl tabs({"Archive", "Retrieve"});
    const QSignalSpy clicks(&tabs, &QVLSegmentedControl::segmentClicked);
    tabs.show();
    QTest::mouseClick(tabs.segment(1), Qt::LeftButton);
    EXPECT_EQ(tabs.selectedSegment(), 1);
    EXPECT_TRUE(inked(picture(*tabs.segment(0)), {}, 140).isEmpty());
    EXPECT_FALSE(inked(picture(*tabs.segment(1)), {}, 140).isEmpty());

    tabs.setSelectedSegment(0);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.first().first().toInt(), 1);
}

TEST(Controls, ASlotIsDashedOnlyWhileIdleAndEmpty)
{
    QVLDottedLineBox box;
    box.resize(80, 104);
    for (const auto& [highlighted, occupied] :
         {std::pair{false, false}, {true, false}, {false, true}}) {
        box.setHighlighted(highlighted);
        box.setOccupied(occupied);
        const QImage image = picture(box);
        int gaps = 0;
        for (int x = 14; x < 66; ++x)
            gaps += image.pixelColor(x, 0).alpha() < 32;
        EXPECT_NEAR(gaps, highlighted || occupied ? 0 : 12, 2);
        EXPECT_LT(image.pixelColor(40, 50).alpha(), 10);
    }
}

TEST(Controls, TilesStandTwentyPointsApart)
{
    QStandardItemModel tiles(4, 1);
    for (int row = 0; row < 4; ++row)
        tiles.setData(tiles.index(row, 0), QSize(100, 100), Qt::SizeHintRole);
    QVCCollectionViewGridLayout grid;
    grid.setModel(&tiles);
    grid.resize(300, 300);
    grid.show();
    const auto corner = [&](int row) { return grid.visualRect(tiles.index(row, 0)).topLeft(); };
    EXPECT_EQ(corner(1).x() - corner(0).x(), 120);
    EXPECT_EQ(corner(2).y() - corner(0).y(), 120);
}

TEST(Controls, TheCommandKeyCountsOnlyAlone)
{
    const auto held = [](Qt::KeyboardModifiers modifiers) {
        return isCommandKeyMask(QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, modifiers));
    };
    EXPECT_TRUE(held(Qt::ControlModifier));
    EXPECT_FALSE(held(Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_FALSE(held(Qt::NoModifier));
}

TEST(Themes, CornerViewsKeepToTheTopRightAndOnlyLogosAreRemoved)
{
    QWidget corner;
    corner.resize(200, 40);
    corner.show();
    const QVLThemeController plain;
    plain.addTopRightRibbonToView(&corner);
    EXPECT_TRUE(corner.children().isEmpty());

    QVLTarnbyThemeController().addTopRightRibbonToView(&corner);
    plain.addReleaseRibbonToView(&corner, "Beta");
    plain.addCorvaleLogoToView(&corner);
    corner.resize(300, 40);
    auto* ribbon = corner.findChild<QVIReleaseRibbonView*>();
    EXPECT_EQ(ribbon->geometry(), QRect(262, 0, 38, 38));
    EXPECT_EQ(corner.findChild<QVLTarnbyLogoView*>()->geometry(), QRect(219, 0, 81, 38));
    EXPECT_EQ(corner.findChild<QVLCorvaleLogoView*>()->geometry(), QRect(195, 2, 66, 31));

    plain.removeCurrentLogosFromView(&corner);
    EXPECT_EQ(corner.children(), QObjectList{ribbon});
}

TEST(Themes, TheRibbonsColourTellsTheRelease)
{
    const std::pair<QString, QColor> cases[] = {
        {"Alpha", QVUIStyleKit::diskLabel()},
        {"Beta", QVUIStyleKit::ribbonRedColor()},
        {"Release", QColor(0, 0, 0, 0)},
    };
    for (const auto& [release, color] : cases) {
        QVIReleaseRibbonView ribbon(release);
        ribbon.resize(100, 100);
        EXPECT_THAT(picture(ribbon).pixelColor(92, 8), IsAbout(color));
        EXPECT_EQ(picture(ribbon).pixelColor(30, 70).alpha(), 0);
    }
}

TEST(Themes, TheCatalogButtonIsNamedAndActsUnlessTheThemeHasNone)
{
    QWidget item;
    int clicks = 0;
    QVLTarnbyThemeController().addCatalogButtonToToolbarItem(&item, "Tapes", &item, [] {});
    EXPECT_TRUE(item.children().isEmpty());

    QVLOrvaneThemeController().addCatalogButtonToToolbarItem(&item, "Tapes", &item,
                                                             [&] { ++clicks; });
    auto* button = item.findChild<ImageButton*>();
    EXPECT_EQ(button->geometry(), QRect(0, 0, 34, 34));
    EXPECT_EQ(button->accessibleName(), "Tapes");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST(Look, AScrollBarOverAMillionRowsPagesAndDragsToItsEnd)
{
    applyApplicationLook();
    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 18'000'000);
    bar.setPageStep(400);
    bar.resize(12, 400);
    bar.show();

    QTest::mouseClick(&bar, Qt::LeftButton, {}, {6, 395});
    EXPECT_EQ(bar.value(), 400);
    QTest::mousePress(&bar, Qt::LeftButton, {}, {6, 10});
    QTest::mouseMove(&bar, {6, 390});
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, {6, 390});
    EXPECT_EQ(bar.value(), bar.maximum());
}

} // namespace
} // namespace orvane::test
