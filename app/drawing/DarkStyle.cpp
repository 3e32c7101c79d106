#include "app/drawing/DarkStyle.h"

#include "app/drawing/Artwork.h"
#include "app/drawing/DarkControls.h"
#include "app/drawing/Look.h"
#include "app/drawing/QVLStyleKit.h"
#include "app/drawing/QVUIStyleKit.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyleOption>
#include <QToolButton>

namespace orvane {
namespace {

constexpr int controlHeight = 28;
constexpr int rowHeight = 22;
constexpr int menuItemHeight = 26;
constexpr int menuSeparatorHeight = 9;
constexpr int minimumThumbLength = 32;
constexpr QSize arrowSize(25, 25);

QRect thumbRect(const QStyleOptionSlider& bar)
{
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const int track = horizontal ? bar.rect.width() : bar.rect.height();
    const qint64 content = qint64(bar.maximum) - bar.minimum + bar.pageStep;
    const int proportional = content > 0 ? int(qint64(track) * bar.pageStep / content) : track;
    const int length = std::min(track, std::max(proportional, minimumThumbLength));
    const int start = QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition,
                                                      track - length, bar.upsideDown);
    return horizontal ? QRect(start, 0, length, bar.rect.height())
                      : QRect(0, start, bar.rect.width(), length);
}

/// Our scroll bars are all groove: they have no arrow buttons.
QRect scrollBarPart(const QStyleOptionSlider& bar, QStyle::SubControl part)
{
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const QRect groove(QPoint(), bar.rect.size());
    const QRect thumb = thumbRect(bar);
    switch (part) {
    case QStyle::SC_ScrollBarGroove: return groove;
    case QStyle::SC_ScrollBarSlider: return thumb;
    case QStyle::SC_ScrollBarSubPage:
        return {groove.topLeft(),
                horizontal ? thumb.bottomLeft() - QPoint(1, 0) : thumb.topRight() - QPoint(0, 1)};
    case QStyle::SC_ScrollBarAddPage:
        return {horizontal ? thumb.topRight() + QPoint(1, 0) : thumb.bottomLeft() + QPoint(0, 1),
                groove.bottomRight()};
    default: return {};
    }
}

/// The catalogue icon without its wide margins.
void drawTable(Canvas& canvas, const QRectF& frame)
{
    QVLStyleKit::drawIconCatalogWithFrame(canvas, frame.adjusted(-6, -6, 6, 6), Qt::white);
}

bool isSeparator(const QStyleOption* option)
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    return item && item->menuItemType == QStyleOptionMenuItem::Separator;
}

/// Carries the background of the scroll area around `widget` on under its scroll bars.
void fillLikeViewport(QPainter& painter, const QRect& rect, const QWidget* widget)
{
    while (widget && !qobject_cast<const QAbstractScrollArea*>(widget))
        widget = widget->parentWidget();
    if (!widget)
        return;
    const QWidget* viewport = static_cast<const QAbstractScrollArea*>(widget)->viewport();
    if (viewport->autoFillBackground())
        painter.fillRect(rect, viewport->palette().brush(viewport->backgroundRole()));
}

bool isFramed(const QStyleOption* option)
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    return frame && frame->lineWidth > 0;
}

} // namespace

DarkStyle::DarkStyle()
    : QProxyStyle("fusion")
{}

void DarkStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const
{
    using namespace controls;
    switch (element) {
    case PE_PanelButtonCommand: return drawButton(*painter, *option);
    case PE_PanelButtonTool: return drawToolButton(*painter, *option);
    case PE_PanelLineEdit:
        // The frameless editor inside a spin box or a combo box stands on that control's panel.
        if (isFramed(option))
            drawField(*painter, *option);
        else if (!widget
                 || !(qobject_cast<QAbstractSpinBox*>(widget->parent())
                      || qobject_cast<QComboBox*>(widget->parent())))
            painter->fillRect(option->rect, option->palette.base());
        return;
    case PE_IndicatorCheckBox:
    case PE_IndicatorItemViewItemCheck: return drawCheckBox(*painter, *option);
    case PE_IndicatorRadioButton: return drawRadioButton(*painter, *option);
    case PE_IndicatorBranch:
        if (option->state & State_Children)
            drawArrow(*painter, *option, option->rect,
                      option->state & State_Open ? Qt::DownArrow : Qt::RightArrow);
        return;
    case PE_IndicatorColumnViewArrow:
        return drawArrow(*painter, *option, option->rect, Qt::RightArrow);
    case PE_PanelMenu: return drawBox(*painter, option->rect, option->palette.base().color());
    case PE_PanelTipLabel:
        return drawBox(*painter, option->rect, option->palette.toolTipBase().color());
    case PE_Frame:
        if (qobject_cast<const QPlainTextEdit*>(widget))
            return drawField(*painter, *option);
        drawBox(*painter, option->rect, Qt::transparent);
        return drawFocusOutline(*painter, *option);
    case PE_FrameTabWidget: return drawBox(*painter, option->rect, Qt::transparent);
    case PE_FrameGroupBox: return drawGroupPanel(*painter, *option, widget);
    case PE_PanelScrollAreaCorner: return fillLikeViewport(*painter, option->rect, widget);
    case PE_FrameFocusRect: // The other controls show the focus in their own outline.
        // A check box's or a radio button's box is too small to carry a ring that can be seen
        // on a marked box, so the ring goes round its title.
        if (qobject_cast<const QToolButton*>(widget) || qobject_cast<const QCheckBox*>(widget)
            || qobject_cast<const QRadioButton*>(widget))
            drawFocusOutline(*painter, *option);
        return;
    case PE_FrameMenu:
    case PE_FrameTabBarBase: return;
    default: QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void DarkStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    using namespace controls;
    switch (element) {
    case CE_MenuItem:
        if (qobject_cast<const QComboBox*>(widget))
            painter->fillRect(option->rect, option->palette.base());
        if (isSeparator(option))
            return drawRule(*painter, option->rect, Qt::Horizontal);
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option))
            drawMenuItem(*painter, *item);
        return;
    case CE_MenuBarItem:
        drawMenuBarItemPanel(*painter, *option);
        // Only the title: the base style would paint a panel of its own over ours.
        // NOLINTNEXTLINE(bugprone-parent-virtual-call)
        return QCommonStyle::drawControl(element, option, painter, widget);
    case CE_MenuBarEmptyArea:
    case CE_ToolBar: return painter->fillRect(option->rect, option->palette.window());
    case CE_TabBarTabShape: return drawTab(*painter, *option);
    case CE_HeaderSection:
    case CE_HeaderEmptyArea: return drawHeader(*painter, *option);
    case CE_Splitter:
        return drawRule(*painter, option->rect,
                        option->state & State_Horizontal ? Qt::Vertical : Qt::Horizontal);
    case CE_ShapedFrame:
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
            frame && (frame->frameShape == QFrame::HLine || frame->frameShape == QFrame::VLine))
            return drawRule(*painter, option->rect,
                            frame->frameShape == QFrame::HLine ? Qt::Horizontal : Qt::Vertical);
        break;
    case CE_ProgressBarGroove: return;
    case CE_ProgressBarContents:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option))
            drawProgressBar(*painter, *bar);
        return;
    default: break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void DarkStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                   QPainter* painter, const QWidget* widget) const
{
    using namespace controls;
    const auto part = [&](SubControl which) {
        return subControlRect(control, option, which, widget);
    };
    switch (control) {
    case CC_ScrollBar:
        fillLikeViewport(*painter, option->rect, widget);
        return drawScrollBar(*painter, *option, part(SC_ScrollBarSlider));
    case CC_ComboBox: {
        const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        (box && box->editable ? drawField : drawButton)(*painter, *option);
        return drawArrow(*painter, *option, part(SC_ComboBoxArrow).translated(-3, 0),
                         Qt::DownArrow);
    }
    case CC_SpinBox:
        drawField(*painter, *option);
        drawArrow(*painter, *option, part(SC_SpinBoxUp).translated(-2, 2), Qt::UpArrow);
        return drawArrow(*painter, *option, part(SC_SpinBoxDown).translated(-2, -2), Qt::DownArrow);
    default: QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
}

QRect DarkStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                SubControl part, const QWidget* widget) const
{
    if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        bar && control == CC_ScrollBar)
        return visualRect(bar->direction, bar->rect, scrollBarPart(*bar, part));
    const QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
    const bool isText = (control == CC_ComboBox && part == SC_ComboBoxEditField)
                        || (control == CC_SpinBox && part == SC_SpinBoxEditField);
    return isText ? rect.adjusted(4, 0, -2, 0) : rect;
}

QRect DarkStyle::subElementRect(SubElement element, const QStyleOption* option,
                                const QWidget* widget) const
{
    const QRect rect = QProxyStyle::subElementRect(element, option, widget);
    return element == SE_LineEditContents && isFramed(option) ? rect.adjusted(5, 0, -5, 0) : rect;
}

QSize DarkStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                  const QSize& contents, const QWidget* widget) const
{
    const QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    switch (type) {
    case CT_PushButton: return size.expandedTo({contents.width() + 28, controlHeight});
    case CT_LineEdit: return isFramed(option) ? size.expandedTo({0, controlHeight}) : size;
    case CT_ComboBox:
    case CT_SpinBox: return size.expandedTo({size.width() + 10, controlHeight});
    case CT_MenuItem:
        if (isSeparator(option))
            return {controls::menuItemPadding, menuSeparatorHeight};
        return {contents.width() + controls::menuItemPadding, menuItemHeight};
    case CT_ItemViewItem: return size.expandedTo({0, rowHeight});
    case CT_MenuBarItem: return contents + QSize(20, 10);
    default: return size;
    }
}

int DarkStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                           const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent: return 12;
    case PM_HeaderMargin:
    case PM_MenuVMargin:
    case PM_MenuHMargin: return 5;
    case PM_MenuBarHMargin:
    case PM_ToolTipLabelFrameWidth: return 4;
    case PM_MenuBarItemSpacing:
    case PM_TabBarTabShiftVertical: return 0;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
    case PM_LayoutHorizontalSpacing:
    case PM_LayoutVerticalSpacing: return 8;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int DarkStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* result) const
{
    switch (hint) {
    case SH_DialogButtonBox_ButtonsHaveIcons:
    case SH_EtchDisabledText:
    case SH_UnderlineShortcut:
    case SH_Menu_SupportsSections: return false;
    default: return QProxyStyle::styleHint(hint, option, widget, result);
    }
}

QPalette DarkStyle::standardPalette() const
{
    return applicationPalette();
}

QIcon DarkStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                              const QWidget* widget) const
{
    switch (icon) {
    case SP_MessageBoxInformation: return artwork(Artwork::Information);
    case SP_MessageBoxQuestion: return artwork(Artwork::Help);
    case SP_MessageBoxWarning: return artwork(Artwork::PassedWithWarnings);
    case SP_MessageBoxCritical: return artwork(Artwork::Failed);
    case SP_DirIcon:
    case SP_DirOpenIcon:
    case SP_DirClosedIcon:
    case SP_DirHomeIcon:
    case SP_FileDialogNewFolder: return artwork(Artwork::Folder);
    case SP_FileIcon: return artwork(Artwork::File);
    case SP_ComputerIcon:
    case SP_DriveHDIcon: return artwork(Artwork::Drive);
    case SP_FileDialogListView: return QVUIStyleKit::imageOfMenuIconWithSize({24, 24}, Qt::white);
    case SP_FileDialogDetailedView: return imageOf(drawTable, {20, 20});
    case SP_ArrowBack:
    case SP_FileDialogBack: return QVUIStyleKit::imageOfIconLeftWithSize(arrowSize, Qt::white);
    case SP_ArrowForward: return QVUIStyleKit::imageOfIconRightWithSize(arrowSize, Qt::white);
    case SP_FileDialogToParent: return QVUIStyleKit::imageOfIconUpWithSize(arrowSize, Qt::white);
    default: return QProxyStyle::standardIcon(icon, option, widget);
    }
}

} // namespace orvane
