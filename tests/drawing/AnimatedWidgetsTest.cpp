#include "app/drawing/QVCPalette.h"
#include "app/drawing/QVIPalette.h"
#include "app/drawing/QVLPalette.h"
#include "app/drawing/QVUIPalette.h"
#include "app/widgets/BusySpinner.h"
#include "app/widgets/QVIConfettiView.h"
#include "app/widgets/QVIProgressIndicator.h"
#include "app/widgets/QVIToggleButton.h"
#include "tests/drawing/Pixels.h"
#include "tests/support/Testing.h"

#include <QSignalSpy>
#include <QTest>

namespace orvane::test {
namespace {

using Theme = QVIProgressIndicator::Theme;

class Progress : public testing::Test {
protected:
    Progress()
    {
        indicator.resize(200, 9);
        indicator.show();
    }

    QVIProgressIndicator indicator;
};

TEST_F(Progress, ShowsBothLevelsInEachThemesColours)
{
    const Gradient track = QVLStyleKit::trackGradient();
    const struct {
        Theme theme;
        Gradient main, sub, track;
    } cases[] = {
        {Theme::Default, QVUIStyleKit::verifyGradient(), QVUIStyleKit::transferGradient(), track},
        {Theme::Success, QVCStyleKit::successGradient(), QVCStyleKit::successGradient(),
         QVCStyleKit::defaultGradient()},
        {Theme::Error, QVCStyleKit::errorGradient(), QVCStyleKit::errorGradient(), track},
        {Theme::Ignore, QVCStyleKit::errorGradient(), QVCStyleKit::errorGradient(), track},
        {Theme::Warning, QVCStyleKit::warningGradient(), QVCStyleKit::warningGradient(), track},
        {Theme::Cancel, QVUIStyleKit::cancelGradient(), QVUIStyleKit::cancelGradient(), track},
    };
    const auto middleOf = [](const Gradient& stops) {
        return blended(stops.first().second, 0.5, stops.last().second);
    };

    indicator.updateWithValue(30, 60, false);
    for (const auto& expected : cases) {
        SCOPED_TRACE(static_cast<int>(expected.theme));
        indicator.setTheme(expected.theme);
        const QImage image = picture(indicator);
        EXPECT_THAT(image.pixelColor(30, 4), IsAbout(middleOf(expected.main)));
        EXPECT_THAT(image.pixelColor(90, 4), IsAbout(middleOf(expected.sub)));
        EXPECT_THAT(image.pixelColor(150, 4), IsAbout(middleOf(expected.track)));
    }

    const QSignalSpy changes(&indicator, &QVIProgressIndicator::themeChanged);
    indicator.setTheme(Theme(0));
    indicator.setTheme(Theme(7));
    EXPECT_EQ(indicator.theme(), Theme::Cancel);
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(Progress, ABarIsAtLeastOnePointAndIsNotClamped)
{
    for (const auto& [value, width] :
         {std::pair{0.01, 1}, {50.25, 101}, {150, 300}, {qQNaN(), 1}}) {
        indicator.updateWithValue(value, 0, false);
        EXPECT_EQ(indicator.progressBarRect().width(), width) << value;
    }
}

TEST_F(Progress, SlidesOnFromTheValueItShows)
{
    indicator.updateWithValue(20, 40, false);
    indicator.updateWithValue(80, 100, true);
    EXPECT_EQ(indicator.internalDoubleValue(), 20);
    ASSERT_TRUE(waitUntil([&] { return indicator.internalDoubleValue() > 20; }));

    const double shown = indicator.internalDoubleValue();
    indicator.updateWithValue(90, 100, true);
    EXPECT_EQ(indicator.internalDoubleValue(), shown);
    EXPECT_TRUE(waitUntil([&] {
        return indicator.internalDoubleValue() == 90 && indicator.internalSubDoubleValue() == 100;
    }));
}

TEST_F(Progress, NeverSlidesFromAnEarlierTransferNorWhileHidden)
{
    indicator.updateWithValue(80, 100, true);
    indicator.prepareForReuse();
    indicator.updateWithValue(5, 10, true);
    EXPECT_EQ(indicator.internalDoubleValue(), 5);

    QVIProgressIndicator witness; // Its slide outlasts any that the reset left running.
    witness.show();
    witness.updateWithValue(100, 100, true);
    ASSERT_TRUE(waitUntil([&] { return witness.internalDoubleValue() == 100; }));
    EXPECT_EQ(indicator.internalDoubleValue(), 5);
    EXPECT_EQ(indicator.internalSubDoubleValue(), 10);

    indicator.updateWithValue(50, 50, true);
    EXPECT_EQ(indicator.internalDoubleValue(), 5) << "only the first update after reuse jumps";
    indicator.hide();
    EXPECT_EQ(indicator.internalDoubleValue(), 50);
    indicator.updateWithValue(70, 70, true);
    EXPECT_EQ(indicator.internalDoubleValue(), 70);
}

TEST(Toggle, TheKnobFollowsTheStateHoweverItChanges)
{
    const QRectF on(38.6, 0, 21, 21);
    const QRectF off(-0.6, 0, 21, 21);
    QVIToggleButton toggle;
    const auto slidesTo = [&](const QRectF& frame) {
        return toggle.knobView()->frame() != frame
               && waitUntil([&] { return toggle.knobView()->frame() == frame; });
    };

    toggle.setChecked(true);
    toggle.show();
    EXPECT_THAT(picture(toggle).pixelColor(49, 10), IsAbout(Qt::white));
    EXPECT_THAT(picture(toggle).pixelColor(8, 10), IsAbout(QVIStyleKit::diskLabel()));

    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_TRUE(slidesTo(off));
    QTest::keyClick(&toggle, Qt::Key_Space);
    EXPECT_TRUE(slidesTo(on));
    const QSignalBlocker quiet(toggle);
    toggle.setState(Qt::PartiallyChecked);
    EXPECT_TRUE(slidesTo(off));
}

TEST(Confetti, FillsTheViewFromTheFirstFrameAndLetsTheMouseThrough)
{
    QWidget screen;
    screen.resize(600, 400);
    auto* confetti = new QVIConfettiView(screen.rect(), &screen);
    screen.show();

    const QImage first = picture(*confetti);
    EXPECT_FALSE(inked(first, {0, 0, 600, 100}).isEmpty());
    EXPECT_FALSE(inked(first, {0, 300, 600, 100}).isEmpty());
    EXPECT_TRUE(waitUntil([&] { return picture(*confetti) != first; }));
    EXPECT_EQ(screen.childAt(300, 200), nullptr);
}

TEST(Confetti, WearsTheColoursOfTheSeason)
{
    using namespace QVIStyleKit;
    const QList<Gradient> ordinary{defaultGradient(), errorGradient(), successGradient(),
                                   warningGradient()};
    for (const QDate date : {QDate(2025, 4, 26), {2025, 4, 28}, {2025, 12, 20}, {2026, 1, 27}})
        EXPECT_EQ(QVIConfettiView::gradientsForDate(date), ordinary);
    for (const QDate date : {QDate(2025, 12, 21), {2025, 12, 31}})
        EXPECT_EQ(QVIConfettiView::gradientsForDate(date), QList<Gradient>(4, christmasGradient()));
    EXPECT_EQ(QVIConfettiView::gradientsForDate({2025, 4, 27}),
              QList<Gradient>(4, kingsdayGradient()));
}

TEST(Spinner, TurnsWhenStartedBeforeItIsShownAndVanishesWhenStopped)
{
    BusySpinner spinner;
    spinner.setAnimating(true);
    spinner.show();
    const QImage first = picture(spinner);
    EXPECT_TRUE(waitUntil([&] { return picture(spinner) != first; }));
    spinner.setAnimating(false);
    EXPECT_TRUE(inked(picture(spinner), {}, 0).isEmpty());
}

} // namespace
} // namespace orvane::test
