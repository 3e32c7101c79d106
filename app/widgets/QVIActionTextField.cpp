#include "app/widgets/QVIActionTextField.h"

#include "app/widgets/Keyboard.h"

namespace orvane {

QVIActionTextField::QVIActionTextField(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void QVIActionTextField::setTarget(QObject* target, std::function<void()> action)
{
    disconnect(m_targetWatch);
    m_link = {target, std::move(action)};
    setFocusPolicy(target ? Qt::TabFocus : Qt::NoFocus);
    if (!target) {
        unsetCursor();
        return;
    }
    setCursor(Qt::PointingHandCursor);
    m_targetWatch = connect(target, &QObject::destroyed, this, [this] { setTarget(nullptr); });
}

void QVIActionTextField::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_link.send();
}

void QVIActionTextField::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
        m_link.send();
    else
        QLabel::keyPressEvent(event);
}

void QVIActionTextField::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    drawFocusRing(this);
}

} // namespace orvane
