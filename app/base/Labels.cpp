#include "app/base/Labels.h"

#include "app/drawing/Look.h"
#include "app/drawing/QVUIPalette.h"

namespace orvane {

namespace {

constexpr int kExplanationFontSize = 12;
constexpr float kExplanationOpacity = 0.7F;
constexpr int kEmptyStateFontSize = 17;

} // namespace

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

QLabel* makeEmptyStateLabel(const QString& text, const QString& objectName)
{
    QLabel* label = makeLabel(text, objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(systemFont(kEmptyStateFontSize));
    setTextColor(label, QVUIStyleKit::emptyStateTextColor());
    return label;
}

void styleAsExplanation(QLabel* label)
{
    QFont font = label->font();
    font.setPixelSize(kExplanationFontSize);
    label->setFont(font);
    label->setWordWrap(true);

    QColor color = applicationPalette().color(QPalette::WindowText);
    color.setAlphaF(kExplanationOpacity);
    setTextColor(label, color);
}

} // namespace orvane
