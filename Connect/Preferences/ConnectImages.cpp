#include "Connect/Preferences/ConnectImages.h"

#include <QPainter>
#include <QSvgRenderer>

namespace orvane {
namespace {

constexpr int kRenderedSize = 128;

} // namespace

QIcon loadImageFromBundle(const QString& name)
{
    QSvgRenderer renderer(QString(":/VDQConnect/" + name + ".svg"));
    if (!renderer.isValid())
        return {};
    QPixmap pixmap(kRenderedSize, kRenderedSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    return pixmap;
}

} // namespace orvane
