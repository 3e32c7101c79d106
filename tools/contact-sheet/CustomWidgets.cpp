#include "app/drawing/QVUIStyleKit.h"
#include "app/widgets/BusySpinner.h"
#include "app/widgets/ImageButton.h"
#include "app/widgets/QVIActionTextField.h"
#include "app/widgets/QVIConfettiView.h"
#include "app/widgets/QVIGreyTextFieldCell.h"
#include "app/widgets/QVIProgressIndicator.h"
#include "app/widgets/QVITextResizableButton.h"
#include "app/widgets/QVIToggleButton.h"
#include "app/widgets/QVLDottedLineBox.h"
#include "app/widgets/QVLHoverButton.h"
#include "app/widgets/QVLSegmentedControl.h"
#include "app/widgets/QVLThemeController.h"
#include "app/widgets/RibbonViews.h"
#include "tools/contact-sheet/Sheet.h"

#include <QHBoxLayout>

namespace orvane {
namespace {

template <typename Make>
void addButtonStates(Sheet& sheet, const QString& name, Make make)
{
    for (const QString& state : {name, QString("pressed"), QString("disabled")}) {
        QAbstractButton* button = make();
        button->setDown(state == "pressed");
        button->setDisabled(state == "disabled");
        sheet.add(state, button);
    }
}

void addButtons(Sheet& sheet)
{
    using namespace QVUIStyleKit;
    sheet.addHeading("Buttons");
    addButtonStates(sheet, "big", [] { return new QVIBigButtonCell("Add 1 transfer"); });
    addButtonStates(sheet, "hover cell", [] { return new QVCHoverButtonCell("Mount"); });
    addButtonStates(sheet, "quiet", [] { return new QVLButtonCell("Browse..."); });
    addButtonStates(sheet, "hover", [] { return new QVLHoverButton("Download"); });
    addButtonStates(sheet, "roomy", [] { return new QVITextResizableButton("Refresh"); });
    addButtonStates(sheet, "image", [] {
        auto* button = new ImageButton;
        button->setImage(imageOfIconRightWithLabelWithSize({55, 26}, stepButtonNormalColor()));
        return button;
    });
    for (const bool on : {false, true}) {
        addButtonStates(sheet, "switch", [on] {
            auto* toggle = new QVIToggleButton;
            toggle->setChecked(on);
            return toggle;
        });
    }
}

void addProgress(Sheet& sheet)
{
    using Theme = QVIProgressIndicator::Theme;
    sheet.addHeading("Progress");
    for (const Theme theme : {Theme::Ignore, Theme::Default, Theme::Success, Theme::Error,
                              Theme::Warning, Theme::Cancel}) {
        auto* indicator = new QVIProgressIndicator;
        indicator->setTheme(theme);
        indicator->updateWithValue(35, 70, false);
        sheet.add(QVIProgressIndicator::descriptionForTheme(theme), indicator);
    }
    for (const int side : {16, 32}) {
        auto* spinner = new BusySpinner;
        spinner->setAnimating(true);
        sheet.add("busy", spinner, {side, side});
    }
}

void addToolbars(Sheet& sheet)
{
    sheet.addHeading("Toolbars");
    const QVLThemeController theme;
    for (const char* release : {"Alpha", "Beta", "Release"}) {
        auto* toolbar = new QVIToolbarView;
        auto* row = new QHBoxLayout(toolbar);
        auto* catalogItem = new QWidget;
        row->setContentsMargins(4, 0, 120, 0);
        row->addWidget(catalogItem);
        row->addWidget(new QVLSegmentedControl({"Archive", "Retrieve"}));
        theme.addCatalogButtonToToolbarItem(catalogItem, "Catalog", toolbar, [] {});
        theme.addReleaseRibbonToView(toolbar, release);
        theme.addFenmarkLogoToView(toolbar);
        sheet.add(release, toolbar, {314, 38});
    }
    auto* ribbon = new QVIInfoRibbonView;
    (new QVIInfoRibbonButtonCell("Send us your feedback", ribbon))->resize(314, 24);
    sheet.add("information", ribbon, {314, 24});
}

void addViews(Sheet& sheet)
{
    sheet.addHeading("Views");
    for (const bool occupied : {false, true}) {
        auto* box = new QVLDottedLineBox;
        box->setOccupied(occupied);
        sheet.add(occupied ? "occupied" : "empty", box, {80, 104});
    }
    sheet.add("access code", new QVIAccessCodeBackgroundView, {120, 50});
    sheet.add("main background", new QVCBackgroundView, {80, 50});
    sheet.add("background", new QVIWindowBackgroundView, {80, 50});
    sheet.add("grey", new QVIGreyTextFieldCell("1.2 TB free"));
    auto* link = new QVIActionTextField;
    link->setText("Download");
    sheet.add("link", link);
    const QRect frame(0, 0, 400, 200);
    sheet.add("confetti", new QVIConfettiView(frame, nullptr, {2025, 6, 1}), frame.size());
}

} // namespace

void addCustomWidgets(Sheet& sheet)
{
    addButtons(sheet);
    addProgress(sheet);
    addToolbars(sheet);
    addViews(sheet);
}

} // namespace orvane
