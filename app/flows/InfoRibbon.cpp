#include "app/flows/InfoRibbon.h"

#include "app/widgets/ButtonCells.h"

#include <QBoxLayout>
#include <QVariantAnimation>

namespace orvane {

namespace {
constexpr int kHeight = 24;
constexpr int kSlideMilliseconds = 120;
} // namespace

InfoRibbon::InfoRibbon()
    : m_infoRibbonButtonCell(new QVIInfoRibbonButtonCell)
{
    setFixedHeight(0);
    hide();
    m_infoRibbonButtonCell->setObjectName("infoRibbonButton");
    connect(m_infoRibbonButtonCell, &QAbstractButton::clicked, this, &InfoRibbon::clicked);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_infoRibbonButtonCell);
}

void InfoRibbon::slideInWithTitle(const QString& title)
{
    m_infoRibbonButtonCell->setText(title);
    show();

    auto* slide = new QVariantAnimation(this);
    slide->setStartValue(height());
    slide->setEndValue(kHeight);
    slide->setDuration(kSlideMilliseconds);
    connect(slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& height) { setFixedHeight(height.toInt()); });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace orvane
