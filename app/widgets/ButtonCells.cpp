#include "app/widgets/ButtonCells.h"

#include "app/drawing/QVCStyleKit.h"
#include "app/drawing/QVUIStyleKit.h"
#include "app/drawing/Shapes.h"
#include "app/widgets/Keyboard.h"

namespace orvane {

namespace {

constexpr int titleMargin = 6;
constexpr QSize titlePadding(24, 8);
constexpr QSize bigButtonExtraPadding(16, 8);

} // namespace

ButtonCell::ButtonCell(QWidget* parent)
    : ButtonCell(QString(), parent)
{}

ButtonCell::ButtonCell(const QString& title, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(title);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize ButtonCell::sizeHint() const
{
    return fontMetrics().size(Qt::TextSingleLine, text()) + titlePadding;
}

void ButtonCell::paintEvent(QPaintEvent*)
{
    {
        Canvas canvas(this);
        drawBezel(canvas);
        const QString title =
            fontMetrics().elidedText(text(), Qt::ElideRight, width() - 2 * titleMargin);
        canvas.drawText(title, canvas.bounds(), font(), titleColor(), Qt::AlignHCenter);
    }
    drawFocusRing(this);
}

QSize QVIBigButtonCell::sizeHint() const
{
    return ButtonCell::sizeHint() + bigButtonExtraPadding;
}

void QVIBigButtonCell::drawBezel(Canvas& canvas) const
{
    using namespace QVUIStyleKit;
    drawTransferButtonWithFrame(canvas, canvas.bounds(),
                                isDown() ? transferButtonColorPressed() : transferButtonColor());
}

QColor QVIBigButtonCell::titleColor() const
{
    return whiteWithAlpha(isEnabled() ? 1 : 0.3);
}

void QVCHoverButtonCell::drawBezel(Canvas& canvas) const
{
    using namespace QVUIStyleKit;
    canvas.fill(shapes::roundedRectangle(canvas.bounds(), 2),
                isDown() ? backgroundButtonPressedColor() : backgroundButtonNormalColor());
}

QColor QVCHoverButtonCell::titleColor() const
{
    return withAlpha(QVUIStyleKit::buttonTextColor(), isEnabled() ? 1 : 0.3);
}

void QVLButtonCell::drawBezel(Canvas& canvas) const
{
    canvas.fill(shapes::roundedRectangle(canvas.bounds(), 4), QVCStyleKit::hoverButtonColor());
}

QColor QVLButtonCell::titleColor() const
{
    return isDown() || !isEnabled() ? darkGrayColor() : QVCStyleKit::hoverButtonTextColor();
}

QColor QVIInfoRibbonButtonCell::titleColor() const
{
    return Qt::white;
}

} // namespace orvane
