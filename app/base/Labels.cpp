#include "app/base/Labels.h"

#include "app/drawing/Look.h"

namespace orvane {

QLabel* makeLabel(const QString& text, const QString& objectName)
{
    auto* label = new QLabel;
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QLabel* makeTitleLabel(const QString& text, const QString& objectName)
{
    QLabel* label = makeLabel(text, objectName);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

QLabel* makeExplanationLabel(const QString& text, const QString& objectName)
{
    QLabel* label = makeLabel(text, objectName);
    styleAsExplanation(label);
    return label;
}

void styleAsExplanation(QLabel* label)
{
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    label->setWordWrap(true);

    QColor color = applicationPalette().color(QPalette::WindowText);
    color.setAlphaF(0.7F);
    setTextColor(label, color);
}

} // namespace orvane
