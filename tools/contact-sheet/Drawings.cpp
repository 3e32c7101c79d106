#include "app/drawing/Artwork.h"
#include "app/drawing/QVIStyleKit.h"
#include "app/drawing/QVLStyleKit.h"
#include "app/drawing/QVUIStyleKit.h"
#include "app/widgets/ImageView.h"
#include "tools/contact-sheet/Sheet.h"

namespace orvane {
namespace {

/// Shows a drawing, passing it the frame if it takes one, and then `arguments`.
template <typename Drawing, typename... Arguments>
void show(Sheet& sheet, const char* name, QSize size, Drawing draw, Arguments... arguments)
{
    const QString key = name + QString::number(reinterpret_cast<quintptr>(draw));
    const auto paint = [=](QPainter& painter) {
        Canvas canvas(painter, QRect(QPoint(), size));
        if constexpr (std::invocable<Drawing, Canvas&, QRectF, Arguments...>)
            draw(canvas, canvas.bounds(), arguments...);
        else
            draw(canvas, arguments...);
    };
    sheet.add(name, new ImageView(paintedImage(key, size, paint)));
}

void addInterfaceKit(Sheet& sheet)
{
    using namespace QVUIStyleKit;
    const QColor ink = white();
    const QColor grey = grayGradientColor1();
    sheet.addHeading("QVUIStyleKit");
    show(sheet, "EmptyZone", {130, 130}, drawEmptyDropZoneViewWithFrame, ink);
    show(sheet, "EmptyZoneAlt", {130, 130}, drawEmptyDropZoneViewAltWithFrame, ink);
    show(sheet, "EmptyZoneAlt2", {130, 130}, drawEmptyDropZoneViewAlt2WithFrame, ink);
    show(sheet, "ActiveZone", {130, 130}, drawActiveDropZoneViewWithFrame);
    show(sheet, "ActiveZoneAlt", {130, 130}, drawActiveDropZoneViewAltWithFrame);
    show(sheet, "ActiveZoneAlt2", {130, 130}, drawActiveDropZoneViewAlt2WithFrame, ink);
    show(sheet, "ItemHover", {130, 130}, drawItemHoverWithFrame, ink);
    show(sheet, "WindowBackgroundView", {70, 34}, drawWindowBackgroundViewWithFrame);
    show(sheet, "TransferButton", {70, 34}, drawTransferButtonWithFrame, grey);
    show(sheet, "AccessCodeFrame", {70, 34}, drawAccessCodeFrameWithFrame, grey);
    show(sheet, "IconLeftWithLabel", {55, 26}, drawIconLeftWithLabelWithFrame, ink);
    show(sheet, "IconRightWithLabel", {55, 26}, drawIconRightWithLabelWithFrame, ink);
    show(sheet, "IconRestartWithEmptyLabel", {55, 26}, drawIconRestartWithEmptyLabelWithFrame, ink);
    show(sheet, "MenuIcon", {24, 24}, drawMenuIconWithFrame, ink);
    show(sheet, "IconRight", {25, 25}, drawIconRightWithFrame, ink);
    show(sheet, "IconLeft", {25, 25}, drawIconLeftWithFrame, ink);
    show(sheet, "IconUp", {25, 25}, drawIconUpWithFrame, ink);
    show(sheet, "IconDown", {25, 25}, drawIconDownWithFrame, ink);
    show(sheet, "IconRestart", {25, 25}, drawIconRestartWithFrame, ink);
    show(sheet, "PlusIcon", {25, 25}, drawPlusIconWithFrame, ink);
    show(sheet, "IconTransferlist", {32, 32}, drawIconTransferlistWithFrame, grey);
    show(sheet, "IconTransferlistPlus", {32, 32}, drawIconTransferlistPlusWithFrame, grey);
    show(sheet, "GeneralIcon", {25, 25}, drawGeneralIconWithFrame, ink);
    show(sheet, "IconClipboard", {18, 24}, drawIconClipboardWithFrame, ink);
    show(sheet, "EjectIcon", {36, 36}, drawEjectIconWithFrame, ink);
    show(sheet, "DownArrowIcon", {36, 36}, drawDownArrowIconWithFrame, ink);
    show(sheet, "IconLog", {20, 20}, drawIconLogWithFrame, grey);
    show(sheet, "IconRedo", {20, 20}, drawIconRedoWithFrame, grey);
    show(sheet, "IconCancel", {20, 20}, drawIconCancelWithFrame, grey);
    show(sheet, "IconOpenInFinder", {20, 20}, drawIconOpenInFinderWithFrame, grey);
    show(sheet, "IconStop", {20, 20}, drawIconStopWithFrame, grey);
    show(sheet, "ProgressBar", {110, 8}, drawProgressBarWithFrame, verifyGradient(), 4);
    show(sheet, "SubProgressBar", {110, 8}, drawSubProgressBarWithFrame, verifyGradient(), 4);
    show(sheet, "ProgressBarTrack", {110, 8}, drawProgressBarTrackWithFrame, 4);
    show(sheet, "COPY", {110, 8}, drawProgressBarExampleCOPYWithFrame, 4);
    show(sheet, "VERIFY", {110, 8}, drawProgressBarExampleVERIFYWithFrame, 4);
    show(sheet, "PREREAD", {110, 8}, drawProgressBarExamplePREREADWithFrame, 4);
    show(sheet, "SUCCESS", {110, 8}, drawProgressBarExampleSUCCESSWithFrame, 4);
    show(sheet, "WARNINGS", {110, 8}, drawProgressBarExampleWARNINGSWithFrame, 4);
    show(sheet, "FAIL", {110, 8}, drawProgressBarExampleFAILWithFrame, 4);
    show(sheet, "CANCEL", {110, 8}, drawProgressBarExampleCANCELWithFrame, 4);
    show(sheet, "ToggleButtonFrameOff", {59, 21}, drawToggleButtonFrameOff);
    show(sheet, "ToggleButtonFrameOn", {59, 21}, drawToggleButtonFrameOn);
    show(sheet, "ToggleButtonKnob", {25, 25}, drawToggleButtonKnobWithFrame);
    show(sheet, "AlphaRibbon", {38, 38}, drawAlphaRibbonWithFrame);
    show(sheet, "BetaRibbon", {38, 38}, drawBetaRibbonWithFrame);
}

void addApplicationKit(Sheet& sheet)
{
    using namespace QVLStyleKit;
    const QColor ink = fillColor();
    const QColor grey = QVUIStyleKit::grayGradientColor1();
    sheet.addHeading("QVLStyleKit");
    show(sheet, "EmptyZone", {130, 130}, drawEmptyDropZoneViewWithFrame);
    show(sheet, "EmptyZoneWithMouse", {130, 130}, drawEmptyDropZoneViewWithMouseWithFrame);
    show(sheet, "ActiveZone", {130, 130}, drawActiveDropZoneViewWithFrame);
    show(sheet, "ProgressBarTrack", {110, 8}, drawProgressBarTrackWithFrame, trackGradient(), 4);
    show(sheet, "IconCatalog", {34, 34}, drawIconCatalogWithFrame, ink);
    show(sheet, "Checkbox", {14, 14}, drawCheckboxWithFrame, grey);
    show(sheet, "CheckboxChecked", {14, 14}, drawCheckboxCheckedWithFrame, grey);
    show(sheet, "CheckboxSemiChecked", {14, 14}, drawCheckboxSemiCheckedWithFrame, grey);
    show(sheet, "IconDown", {25, 25}, drawIconDownWithFrame, ink);
    show(sheet, "IconUp", {25, 25}, drawIconUpWithFrame, ink);
    show(sheet, "IconLeft", {25, 25}, drawIconLeftWithFrame, ink);
    show(sheet, "IconRight", {25, 25}, drawIconRightWithFrame, ink);
    show(sheet, "IconRestart", {25, 25}, drawIconRestartWithFrame, ink);
    show(sheet, "DiskMenu", {24, 24}, drawDiskMenuWithFrame, ink);
    show(sheet, "DiskCollectionItemSelected", {70, 34}, drawDiskCollectionItemSelectedWithFrame);
    show(sheet, "Tarnby", {66, 31}, drawTarnbyWithFrame);
    show(sheet, "Fenmark", {66, 31}, drawFenmarkWithFrame);
    show(sheet, "Corvale", {66, 31}, drawCorvaleWithFrame);
}

void addSharedKit(Sheet& sheet)
{
    using namespace QVIStyleKit;
    const QColor ink = white100();
    const QColor grey = uIButtonBackgroundColor();
    sheet.addHeading("QVIStyleKit");
    show(sheet, "WindowBackgroundView", {70, 34}, drawWindowBackgroundViewWithFrame);
    show(sheet, "Toolbar", {70, 34}, drawToolbarWithFrame, QVUIStyleKit::toolBarGradient());
    show(sheet, "AccessCodeFrame", {70, 34}, drawAccessCodeFrameWithFrame, grey);
    show(sheet, "ArrowRight", {16, 16}, drawArrowRightWithFrame);
    show(sheet, "IconCancel", {20, 20}, drawIconCancelWithFrame, grey);
    show(sheet, "IconClipboard", {18, 24}, drawIconClipboardWithFrame, ink);
    show(sheet, "AlphaRibbon", {38, 38}, drawAlphaRibbonWithFrame);
    show(sheet, "BetaRibbon", {38, 38}, drawBetaRibbonWithFrame);
    show(sheet, "InfoRibbon", {150, 24}, drawInfoRibbonWithFrame, ribbonBlueColor());
    show(sheet, "ToggleButtonFrameOff", {59, 21}, drawToggleButtonFrameOff);
    show(sheet, "ToggleButtonFrameOn", {59, 21}, drawToggleButtonFrameOn);
    show(sheet, "ToggleButtonKnob", {25, 25}, drawToggleButtonKnobWithFrame);
    show(sheet, "Confetti1", {12, 12}, drawConfetti1WithWithGradient, warningGradient());
    show(sheet, "Confetti2", {12, 12}, drawConfetti2WithWithGradient, warningGradient());
    show(sheet, "Confetti3", {12, 12}, drawConfetti3WithWithGradient, warningGradient());
}

} // namespace

void addDrawings(Sheet& sheet)
{
    addInterfaceKit(sheet);
    addApplicationKit(sheet);
    addSharedKit(sheet);
}

void addArtwork(Sheet& sheet)
{
    for (const QSize size : {QSize(), QSize(48, 48), QSize(16, 16)}) {
        sheet.addHeading(size.isValid() ? QString("At %1 points").arg(size.width())
                                        : "At their own size");
        for (int index = 0; index <= static_cast<int>(Artwork::Help); ++index) {
            const auto picture = static_cast<Artwork>(index);
            sheet.add({},
                      new ImageView(size.isValid() ? artwork(picture, size) : artwork(picture)));
        }
    }
}

} // namespace orvane
