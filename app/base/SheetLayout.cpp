#include "app/base/SheetLayout.h"

#include "app/drawing/Artwork.h"
#include "app/widgets/ImageView.h"

#include <QBoxLayout>
#include <QPushButton>

namespace orvane {

namespace {

constexpr QSize kIconSize(64, 64);
constexpr int kIconSpacing = 16;

} // namespace

QPushButton* makeSheetButton(const QString& title, const QString& objectName)
{
    auto* button = new QPushButton;
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    setSheetButtonTitle(button, title);
    return button;
}

void setSheetButtonTitle(QPushButton* button, const QString& title)
{
    button->setText(QString(title).replace('&', "&&"));
    button->setMinimumWidth(std::max(kNarrowestSheetButton, button->sizeHint().width()));
}

QWidget* layOutBesideAppIcon(QWidget* host, QLayout* body, int gap, QLayout* buttons)
{
    body->setSpacing(kSheetSpacing);
    buttons->setSpacing(kSheetSpacing);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addLayout(body);
    column->addSpacing(gap);
    column->addStretch(1);
    column->addLayout(buttons);

    auto* icon = new ImageView(artwork(Artwork::AppIcon, kIconSize));
    icon->setFixedSize(kIconSize);

    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(kSheetMargin, kSheetMargin, kSheetMargin, kSheetMargin);
    layout->setSpacing(kIconSpacing);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addLayout(column, 1);
    return icon;
}

} // namespace orvane
