#include "app/widgets/ImageButton.h"

#include "app/drawing/Image.h"
#include "app/widgets/ImageView.h"
#include "app/widgets/Keyboard.h"

namespace orvane {

ImageButton::ImageButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ImageButton::setImage(const QIcon& image)
{
    setIcon(image);
}

void ImageButton::setAlternateImage(const QIcon& image)
{
    m_alternateImage = image;
    update();
}

QSize ImageButton::sizeHint() const
{
    return imageSize(image());
}

bool ImageButton::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTipChange && text().isEmpty())
        setAccessibleName(toolTip());
    return QAbstractButton::event(event);
}

void ImageButton::paintEvent(QPaintEvent*)
{
    constexpr qreal pressedOpacity = 0.6;
    if (isDown() && !m_alternateImage.isNull())
        paintCentredImage(this, m_alternateImage);
    else
        paintCentredImage(this, image(), isDown() ? pressedOpacity : 1);
    drawFocusRing(this);
}

} // namespace orvane
