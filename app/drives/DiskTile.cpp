#include "app/drives/DiskTile.h"

#include "app/base/ElidedLabel.h"
#include "app/drawing/Look.h"
#include "app/drawing/QVCPalette.h"
#include "app/drawing/QVUIStyleKit.h"
#include "app/widgets/ImageButton.h"
#include "app/widgets/ImageView.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace orvane {

namespace {

// The backdrop's outline runs 15 points inside the tile.
constexpr QRect kImageFrame{QPoint(50, 28), DiskTile::kImageSize};
constexpr QRect kTextFrame{24, 120, 142, 20};
constexpr QRect kSubTextFrame{20, 142, 150, 18};
constexpr QRect kMenuButtonFrame{146, 20, 24, 24};
constexpr int kSubTextSize = 12;

template <typename Widget>
Widget* place(Widget* widget, const char* name, const QRect& frame)
{
    widget->setObjectName(name);
    widget->setGeometry(frame);
    return widget;
}

} // namespace

DiskTile::DiskTile(QWidget* parent)
    : QVCSelectableDiskView(parent)
    , m_imageView(place(new ImageView(this), "imageView", kImageFrame))
    , m_textField(place(new ElidedLabel(Qt::ElideMiddle, this), "textField", kTextFrame))
    , m_subTextField(place(new ElidedLabel(Qt::ElideMiddle, this), "subTextField", kSubTextFrame))
    , m_menuButton(place(new ImageButton(this), "menuButton", kMenuButtonFrame))
    , m_menu(new QMenu(this))
{
    setFixedSize(kSize);
    m_menu->setObjectName("menu");

    m_textField->setAlignment(Qt::AlignCenter);
    m_textField->setFont(systemFont(systemFontSize, QFont::Medium));
    m_subTextField->setAlignment(Qt::AlignCenter);
    m_subTextField->setFont(systemFont(kSubTextSize));
    setTextColor(m_subTextField, QVCStyleKit::lineColor());

    using namespace QVUIStyleKit;
    m_menuButton->setText(tr("Menu"));
    m_menuButton->setImage(imageOfMenuIconWithSize(kMenuButtonFrame.size(), buttonNormalColor()));
    m_menuButton->setAlternateImage(
        imageOfMenuIconWithSize(kMenuButtonFrame.size(), buttonPressedColor()));
    connect(m_menuButton, &ImageButton::clicked, this, &DiskTile::showMenu);
}

void DiskTile::contextMenuEvent(QContextMenuEvent* event)
{
    m_menu->popup(event->globalPos());
}

void DiskTile::showMenu()
{
    m_menu->popup(mapToGlobal(m_menuButton->geometry().bottomLeft()));
}

} // namespace orvane
