#include "app/widgets/ImageView.h"

#include "app/drawing/Image.h"

#include <QPainter>
#include <QStyle>

namespace orvane {

ImageView::ImageView(QWidget* parent)
    : ImageView(QIcon(), parent)
{}

ImageView::ImageView(const QIcon& image, QWidget* parent)
    : QWidget(parent)
    , m_image(image)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ImageView::setImage(const QIcon& image)
{
    m_image = image;
    updateGeometry();
    update();
}

void ImageView::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

QSize ImageView::sizeHint() const
{
    return imageSize(m_image);
}

void ImageView::paintEvent(QPaintEvent*)
{
    paintCentredImage(this, m_image, m_opacity);
}

void paintCentredImage(QWidget* widget, const QIcon& image, qreal opacity)
{
    const QSize ownSize = imageSize(image);
    const QSize size = ownSize.isEmpty() ? widget->size() : ownSize.boundedTo(widget->size());
    const QRect area = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, widget->rect());
    QPainter painter(widget);
    painter.setOpacity(opacity);
    image.paint(&painter, area, Qt::AlignCenter,
                widget->isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

} // namespace orvane
