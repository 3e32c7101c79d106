#include "app/base/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace orvane {

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent)
    : QLabel(parent)
    , m_mode(mode)
{
    setTextFormat(Qt::PlainText);
}

void ElidedLabel::setShowsWholeText(bool showsWholeText)
{
    if (showsWholeText == wordWrap())
        return;
    setWordWrap(showsWholeText);
    updateGeometry();
    update();
}

QSize ElidedLabel::minimumSizeHint() const
{
    return showsWholeText() ? QLabel::minimumSizeHint() : QSize(0, fontMetrics().height());
}

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    if (showsWholeText())
        return QLabel::paintEvent(event);
    // A file's name may hold line breaks.
    const QString line = text().replace('\n', ' ');
    const QRect area = contentsRect();
    QPainter painter(this);
    style()->drawItemText(&painter, area, int(alignment()) | Qt::TextSingleLine, palette(),
                          isEnabled(), fontMetrics().elidedText(line, m_mode, area.width()),
                          foregroundRole());
}

} // namespace orvane
