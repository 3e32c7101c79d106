#include "app/flows/MainToolbar.h"

#include "app/base/QVISession.h"
#include "app/widgets/QVLSegmentedControl.h"
#include "app/widgets/QVLThemeController.h"
#include "engine/record/QVLTransferState.h"
#include "platform/Text.h"
#include "tapekit/catalog/CatalogPreferences.h"

#include <QGridLayout>

namespace orvane {

namespace {
constexpr int kHeight = 48;
constexpr int kRibbonAreaWidth = 140;
} // namespace

MainToolbar::MainToolbar(bool showsRibbons)
    : m_tabSegmentedControl(
        new QVLSegmentedControl({QVLStringFromTransferType(QVLTransferType::Archive),
                                 QVLStringFromTransferType(QVLTransferType::Retrieve)}))
{
    setFixedHeight(kHeight);
    m_tabSegmentedControl->setObjectName("tabSegmentedControl");
    auto* toolbarItemCatalog = new QWidget;
    auto* toolbarRightRibbonView = new QWidget;
    toolbarRightRibbonView->setFixedSize(kRibbonAreaWidth, kHeight);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->setColumnMinimumWidth(0, 14);
    layout->setColumnStretch(1, 1);
    layout->addWidget(m_tabSegmentedControl, 0, 0, 1, 2, Qt::AlignCenter);
    layout->addWidget(toolbarItemCatalog, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(toolbarRightRibbonView, 0, 1, Qt::AlignRight);

    const QVLOrvaneThemeController theme;
    if (showsRibbons) {
        theme.addTopRightRibbonToView(toolbarRightRibbonView);
        theme.addReleaseRibbonToView(toolbarRightRibbonView,
                                     QVISession::sharedSession().releaseType());
    }
    theme.addCatalogButtonToToolbarItem(toolbarItemCatalog, toQString(catalogName()), this,
                                        [this] { emit catalogButtonPressed(); });
}

} // namespace orvane
