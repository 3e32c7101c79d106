#include "app/widgets/QVLThemeController.h"

#include "app/drawing/QVLStyleKit.h"
#include "app/drawing/QVUIStyleKit.h"
#include "app/widgets/ImageButton.h"
#include "app/widgets/LogoViews.h"
#include "app/widgets/RibbonViews.h"

#include <QEvent>

namespace orvane {

namespace {

constexpr QSize releaseRibbonSize(38, 38);
constexpr QSize catalogButtonSize(34, 34);
constexpr QSize logoSize(66, 31);

/// Keeps a widget at a fixed offset from its parent's top-right corner. The widget owns it.
class TopRightAnchor : public QObject {
public:
    TopRightAnchor(QWidget* widget, QPoint offset)
        : QObject(widget)
        , m_widget(widget)
        , m_offset(offset)
    {
        widget->parentWidget()->installEventFilter(this);
        place();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            place();
        return false;
    }

private:
    void place() { m_widget->move(QPoint(m_widget->parentWidget()->width(), 0) + m_offset); }

    QWidget* m_widget;
    QPoint m_offset;
};

void showAtTopRight(QWidget* widget, QSize size, int rightMargin = 0, int topMargin = 0)
{
    widget->resize(size);
    new TopRightAnchor(widget, {-size.width() - rightMargin, topMargin});
    widget->show();
}

template <typename View>
QWidget* make(QWidget* parent)
{
    return new View(parent);
}

} // namespace

void QVLThemeController::addTopRightRibbonToView(QWidget* view) const
{
    if (const ViewClass makeRibbon = ribbonViewClass())
        showAtTopRight(makeRibbon(view), (topRightRibbonSize() * topRightRibbonRatio()).toSize());
}

void QVLThemeController::addReleaseRibbonToView(QWidget* view, const QString& releaseType) const
{
    showAtTopRight(new QVIReleaseRibbonView(releaseType, view), releaseRibbonSize);
}

void QVLThemeController::addCatalogButtonToToolbarItem(QWidget* item, const QString& catalogName,
                                                       QObject* target,
                                                       std::function<void()> action) const
{
    delete item->findChild<ImageButton*>("catalogButton");
    auto* button = new ImageButton(item);
    button->setObjectName("catalogButton");
    button->setToolTip(catalogName);
    button->setImage(
        QVLStyleKit::imageOfIconCatalogWithSize(catalogButtonSize, whiteWithAlpha(0.5)));
    button->setAlternateImage(QVLStyleKit::imageOfIconCatalogWithSize(
        catalogButtonSize, QVUIStyleKit::buttonPressedColor()));
    QObject::connect(button, &ImageButton::clicked, target, std::move(action));
    item->setFixedSize(catalogButtonSize);
    showAtTopRight(button, catalogButtonSize);
}

void QVLThemeController::addTarnbyLogoToView(QWidget* view) const
{
    addLogo(make<QVLTarnbyLogoView>, view);
}

void QVLThemeController::addCorvaleLogoToView(QWidget* view) const
{
    addLogo(make<QVLCorvaleLogoView>, view);
}

void QVLThemeController::addFenmarkLogoToView(QWidget* view) const
{
    addLogo(make<QVLFenmarkLogoView>, view);
}

void QVLThemeController::addLogo(const ViewClass& logoClass, QWidget* view) const
{
    showAtTopRight(logoClass(view), logoSize, releaseRibbonSize.width() + 1, 2);
}

void QVLThemeController::removeCurrentLogosFromView(QWidget* view) const
{
    qDeleteAll(view->findChildren<LogoView*>(Qt::FindDirectChildrenOnly));
}

QVLThemeController::ViewClass QVLTarnbyThemeController::ribbonViewClass() const
{
    return make<QVLTarnbyLogoView>;
}

} // namespace orvane
