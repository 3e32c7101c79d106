#include "app/drawing/Layer.h"

#include <QtMath>

#include <algorithm>
#include <numeric>
#include <vector>

namespace orvane {
namespace {

std::vector<double> gaussianKernel(double sigma)
{
    const int reach = qCeil(3 * sigma);
    std::vector<double> kernel;
    for (int distance = -reach; distance <= reach; ++distance)
        kernel.push_back(std::exp(-distance * distance / (2 * sigma * sigma)));
    const double sum = std::accumulate(kernel.begin(), kernel.end(), 0.0);
    for (double& weight : kernel)
        weight /= sum;
    return kernel;
}

/// Blurs the rows of an alpha image and writes them as columns, so two passes blur both ways.
QImage blurRowsIntoColumns(const QImage& source, const std::vector<double>& kernel)
{
    const int width = source.width();
    const int reach = int(kernel.size() / 2);
    QImage result(source.height(), width, QImage::Format_Alpha8);
    for (int y = 0; y < source.height(); ++y) {
        const uchar* row = source.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            double alpha = 0;
            int position = x - reach;
            for (const double weight : kernel)
                alpha += weight * row[std::clamp(position++, 0, width - 1)];
            result.scanLine(x)[y] = uchar(qRound(alpha));
        }
    }
    return result;
}

} // namespace

Layer::Layer(const QRectF& area, qreal pixelsPerPoint)
    : m_area(area.toAlignedRect())
    , m_scale(pixelsPerPoint)
    , m_image((m_area.size() * m_scale).toSize().expandedTo({1, 1}),
              QImage::Format_ARGB32_Premultiplied)
{
    m_image.fill(Qt::transparent);
}

void Layer::paint(const std::function<void(QPainter&)>& draw)
{
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(m_scale, m_scale);
    painter.translate(-m_area.topLeft());
    draw(painter);
}

void Layer::turnIntoShadow(const QColor& color, qreal blurRadius)
{
    QImage silhouette = m_image.convertToFormat(QImage::Format_Alpha8);
    if (blurRadius > 0) {
        const std::vector<double> kernel = gaussianKernel(blurRadius * m_scale / 2);
        silhouette = blurRowsIntoColumns(blurRowsIntoColumns(silhouette, kernel), kernel);
    }
    m_image.fill(color);
    QPainter painter(&m_image);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, silhouette);
}

void Layer::drawOn(QPainter& painter, qreal opacity) const
{
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(m_area, m_image);
    painter.restore();
}

} // namespace orvane
