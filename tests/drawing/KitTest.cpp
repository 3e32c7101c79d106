#include "app/drawing/Artwork.h"
#include "app/drawing/QVIStyleKit.h"
#include "app/drawing/QVLStyleKit.h"
#include "app/drawing/QVUIStyleKit.h"
#include "app/drawing/Shapes.h"
#include "tests/drawing/Pixels.h"

namespace orvane::test {
namespace {

QImage pixelsOf(const QIcon& image, int scale = 1)
{
    return image.pixmap(imageSize(image), scale).toImage();
}

TEST(Palettes, DerivedColoursBlendAlphaAndKeepHue)
{
    const std::pair<QColor, QColor> cases[] = {
        {QVUIStyleKit::transferButtonColorPressed(), rgba(0.452, 0.462, 0.480, 0.84)},
        {QVUIStyleKit::redoColorPressed(), rgba(0.775, 0.449, 0.106)},
        {QVUIStyleKit::toolBarGradient().at(1).second, rgba(0.169, 0.190, 0.2255)},
        {QVIStyleKit::backgroundColorDark(), rgba(0.102, 0.110, 0.125)},
        {QVLStyleKit::backgroundColor(), rgba(0.319, 0.319, 0.319)},
    };
    for (const auto& [derived, expected] : cases)
        EXPECT_THAT(derived, IsAbout(expected));
}

TEST(Canvas, HalvesSnapUpwardAlsoBelowZero)
{
    EXPECT_EQ(shapes::snap(50.5), 51);
    EXPECT_EQ(shapes::snap(-0.5), 0);
    EXPECT_EQ(shapes::snap(-0.6), -1);
}

TEST(Canvas, GradientsStartAtTheTop)
{
    const QImage image = picture({4, 100}, [](Canvas& canvas) {
        QVIStyleKit::drawToolbarWithFrame(canvas, canvas.bounds(), gradient(Qt::red, Qt::blue));
    });
    EXPECT_THAT(image.pixelColor(1, 0), IsAbout(Qt::red));
    EXPECT_THAT(image.pixelColor(1, 99), IsAbout(Qt::blue));
}

TEST(Canvas, TextIsUprightAndShrinksRatherThanBeingCut)
{
    const auto text = [](const QString& word, qreal width) {
        return picture({200, 40}, [&](Canvas& canvas) {
            canvas.drawText(word, {10, 18, width, 4}, boldSystemFont(24), Qt::white, Qt::AlignLeft);
        });
    };
    const QImage letter = text("T", 100);
    const QRect box = inked(letter);
    EXPECT_GT(box.height(), 12);
    EXPECT_GT(inked(letter, {0, box.top(), 200, 1}).width(),
              2 * inked(letter, {0, box.bottom(), 200, 1}).width());

    const QRect narrow = inked(text("TTTT", 30));
    EXPECT_LE(narrow.right(), 40);
    EXPECT_LT(narrow.height(), box.height());
}

TEST(Drawings, ChevronsPointTheirWay)
{
    using namespace QVUIStyleKit;
    const std::pair<decltype(&imageOfIconUpWithSize), QPoint> cases[] = {
        {imageOfIconUpWithSize, {0, -1}},
        {imageOfIconDownWithSize, {0, 1}},
        {imageOfIconLeftWithSize, {-1, 0}},
        {imageOfIconRightWithSize, {1, 0}},
    };
    for (const auto& [make, direction] : cases) {
        const QImage image = pixelsOf(make({25, 25}, Qt::white), 2);
        const QPoint centre = inked(image).center();
        EXPECT_GT(image.pixelColor(centre + 7 * direction).alpha(), 200);
        EXPECT_EQ(image.pixelColor(centre - 7 * direction).alpha(), 0);
    }
}

TEST(Drawings, OnlyTheEmptyZoneIsDashedAndStretchesItsBadge)
{
    using namespace QVUIStyleKit;
    const QSize size(350, 190);
    const QRect inside(20, 20, 310, 150);
    const auto gapsAlongTheTop = [](const QImage& image) {
        int gaps = 0;
        for (int x = 40; x < 300; ++x)
            gaps += image.pixelColor(x, 14).alpha() == 0;
        return gaps;
    };

    const QImage empty = pixelsOf(imageOf(drawEmptyDropZoneViewWithFrame, size, Qt::red));
    EXPECT_EQ(empty, pixelsOf(imageOf(drawEmptyDropZoneViewWithFrame, size, Qt::green)));
    EXPECT_NEAR(gapsAlongTheTop(empty), 100, 10); // Ten gaps of 12, less their round caps.
    EXPECT_EQ(inked(empty, inside, 10).size(), QSize(64, 33));

    const QImage active = pixelsOf(imageOf(drawActiveDropZoneViewWithFrame, size));
    EXPECT_EQ(gapsAlongTheTop(active), 0);
    EXPECT_EQ(inked(active, inside, 10).size(), QSize(33, 33));
}

TEST(Drawings, OverlappingPartsNeitherCancelNorDoubleUp)
{
    const QImage list =
        pixelsOf(QVUIStyleKit::imageOfIconTransferlistPlusWithSize({32, 32}, Qt::black), 2);
    const QColor bar = rgba(0.6, 0.6, 0.6);
    EXPECT_THAT(list.pixelColor(40, 22), IsAbout(bar)) << "the long bar is at the top";
    EXPECT_THAT(list.pixelColor(42, 38), IsAbout(bar)) << "the middle of the plus";

    const QImage arrow = pixelsOf(QVIStyleKit::imageOfArrowRightWithSize({16, 16}));
    EXPECT_EQ(inked(arrow, {}, 20), QRect(1, 1, 14, 14));
    EXPECT_THAT(arrow.pixelColor(12, 8), IsAbout(QVIStyleKit::borderColor()));

    const QImage pages = pixelsOf(QVIStyleKit::imageOfIconClipboardWithSize({100, 100}, Qt::white));
    EXPECT_EQ(pages.pixelColor(50, 32).alpha(), 255)
        << "where the fold meets the front page's edge";
    EXPECT_EQ(pages.pixelColor(30, 70).alpha(), 0) << "inside the front page";
}

TEST(Shadows, TheInfoRibbonIsShadedInsideItsTopEdgeOnly)
{
    for (const int scale : {1, 2}) {
        const QImage image = picture(
            {120, 44},
            [](Canvas& canvas) {
                QVIStyleKit::drawInfoRibbonWithFrame(canvas, {10, 10, 100, 24}, Qt::white);
            },
            scale);
        const auto grey = [&](int y) { return image.pixelColor(60 * scale, y * scale).red(); };
        EXPECT_EQ(inked(image, {}, 0), QRect(10 * scale, 10 * scale, 100 * scale, 24 * scale));
        EXPECT_LT(grey(10), grey(33) - 20);
        EXPECT_EQ(grey(22), 255);
    }
}

TEST(Shadows, ABarOfAnyLengthCastsItsShadowDownward)
{
    for (const int length : {8, 25, 300}) {
        const QImage image = picture({340, 48}, [&](Canvas& canvas) {
            QVUIStyleKit::drawProgressBarWithFrame(canvas, QRectF(20, 20, length, 8),
                                                   gradient(Qt::red, Qt::red), 4);
        });
        const int middle = 20 + length / 2;
        EXPECT_GT(image.pixelColor(middle, 28).alpha(), image.pixelColor(middle, 19).alpha());
        EXPECT_GT(image.pixelColor(20 + length, 24).alpha(), 0);
        EXPECT_EQ(image.pixelColor(27 + length, 24).alpha(), 0);
    }
}

TEST(Images, AreRedrawnForEachScaleAndNeverMixedUp)
{
    const auto disc = [](const QColor& color) {
        return QVIStyleKit::imageOfIconCancelWithSize({20, 20}, color);
    };
    EXPECT_THAT(pixelsOf(disc(Qt::red)).pixelColor(2, 10), IsAbout(Qt::red));
    EXPECT_THAT(pixelsOf(disc(Qt::blue)).pixelColor(2, 10), IsAbout(Qt::blue));

    const QImage bars = pixelsOf(QVUIStyleKit::imageOfMenuIconWithSize({24, 24}, Qt::white), 2);
    ASSERT_EQ(bars.size(), QSize(48, 48));
    EXPECT_EQ(bars.pixelColor(24, 13).alpha(), 0);
    EXPECT_EQ(bars.pixelColor(24, 14).alpha(), 255);
    EXPECT_TRUE(pixelsOf(QVUIStyleKit::imageOfMenuIconWithSize({0, 0}, Qt::white)).isNull());
}

TEST(Images, AllArtworkIsBundled)
{
    for (int index = 0; index <= static_cast<int>(Artwork::Help); ++index)
        EXPECT_GT(inked(pixelsOf(artwork(Artwork(index), {32, 32}))).width(), 16) << index;
}

} // namespace
} // namespace orvane::test
