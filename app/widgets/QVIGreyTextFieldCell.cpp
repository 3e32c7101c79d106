#include "app/widgets/QVIGreyTextFieldCell.h"

#include "app/drawing/Look.h"
#include "app/drawing/QVIPalette.h"

namespace orvane {

QVIGreyTextFieldCell::QVIGreyTextFieldCell(QWidget* parent)
    : QVIGreyTextFieldCell(QString(), parent)
{}

QVIGreyTextFieldCell::QVIGreyTextFieldCell(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setTextColor(this, QVIStyleKit::greyTextColor());
}

} // namespace orvane
