#include "app/widgets/QVLHoverButton.h"

namespace orvane {

QVLHoverButton::QVLHoverButton(QWidget* parent)
    : QVLHoverButton(QString(), parent)
{}

QVLHoverButton::QVLHoverButton(const QString& title, QWidget* parent)
    : QPushButton(title, parent)
{
    setCursor(Qt::PointingHandCursor);
}

} // namespace orvane
