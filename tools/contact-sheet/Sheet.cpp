#include "tools/contact-sheet/Sheet.h"

#include "app/drawing/Paint.h"
#include "app/widgets/QVIGreyTextFieldCell.h"

#include <QCoreApplication>

namespace orvane {
namespace {

constexpr int pageWidth = 1000;
constexpr int gap = 14;

} // namespace

Sheet::Sheet()
{
    startRow();
}

void Sheet::startRow()
{
    m_next = {gap, m_bottom + gap};
}

void Sheet::addHeading(const QString& title)
{
    startRow();
    auto* heading = new QLabel(title, this);
    heading->setFont(boldSystemFont());
    heading->setGeometry({m_next, heading->sizeHint()});
    m_bottom = heading->geometry().center().y();
    startRow();
}

void Sheet::add(const QString& caption, QWidget* sample, QSize size)
{
    auto* label = new QVIGreyTextFieldCell(caption, this);
    label->setFont(systemFont(9));
    label->adjustSize();
    sample->setParent(this, Qt::Widget);
    sample->resize(size.isValid() ? size : sample->sizeHint());

    const int width = std::max(label->width(), sample->width());
    if (m_next.x() + width + gap > pageWidth)
        startRow();
    label->move(m_next);
    sample->move(m_next + QPoint(0, label->height() + 4));
    sample->setVisible(true);
    m_next.rx() += width + gap;
    m_bottom = std::max(m_bottom, sample->geometry().bottom());
}

bool Sheet::save(const QString& path, int scale)
{
    resize(pageWidth, m_bottom + gap);
    show();
    QCoreApplication::processEvents();
    QImage image(size() * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    render(&image);
    return image.save(path);
}

} // namespace orvane
