#include "app/drives/QVCDriveCollectionViewItem.h"

#include "app/base/ElidedLabel.h"
#include "app/drawing/Artwork.h"
#include "app/drawing/Look.h"
#include "app/drawing/Paint.h"
#include "app/drawing/QVUIPalette.h"
#include "app/widgets/BusySpinner.h"
#include "app/widgets/ImageButton.h"
#include "app/widgets/ImageView.h"
#include "app/widgets/Keyboard.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

namespace orvane {

namespace {
constexpr QRect kActionButtonFrame{53, 143, 84, 24};
constexpr QRect kSpinnerFrame{87, 23, 16, 16};
/// Below the status line or the action button, which move up with the name to make room.
constexpr QRect kCatalogWarningFrame{20, 0, 150, 16};
constexpr int kRoomForWarning = 8;
constexpr int kRoomForWarningBelowButton = 12;
constexpr QSize kWarningMarkSize{13, 13};
constexpr int kWarningTextSize = 11;
constexpr qreal kGreyedOpacity = 0.3;

/// A tool tip of several sentences wraps only as rich text; each line of the note is a paragraph
/// of its own, and the note stays plain text, for it may name what a tape holds.
QString wrappedToolTip(const QString& note)
{
    if (note.isEmpty())
        return {};
    QString html;
    for (const QString& line : note.split('\n', Qt::SkipEmptyParts))
        html += "<p>" + line.toHtmlEscaped() + "</p>";
    return html;
}
} // namespace

QVCDriveCollectionViewItem::QVCDriveCollectionViewItem(const QVTLTODrivePtr& drive, QVLType type)
    : QVIViewModelBasedViewController(
        std::make_unique<QVLDriveCollectionViewItemViewModel>(drive, type))
    , m_actionButton(new QPushButton(this))
    , m_progressIndicator(new BusySpinner(this))
    , m_catalogWarningField(new QWidget(this))
    , m_catalogWarningText(new ElidedLabel(Qt::ElideRight, m_catalogWarningField))
{
    setObjectName("driveTile");
    setFocusPolicy(Qt::StrongFocus);
    imageView()->setImage(viewModel().image());
    m_progressIndicator->setGeometry(kSpinnerFrame);
    m_actionButton->setObjectName("actionButton");
    m_actionButton->setGeometry(kActionButtonFrame);
    m_textFrame = textField()->geometry();
    m_subTextFrame = subTextField()->geometry();
    makeCatalogWarning();
    connect(m_actionButton, &QPushButton::clicked, this,
            &QVCDriveCollectionViewItem::toggleDriveMount);
    makeMenu();
    connect(this, &DiskTile::hasMouseChanged, &viewModel(),
            &QVLDriveCollectionViewItemViewModel::setHasMouse);
    connect(&viewModel(), &QVLDriveCollectionViewItemViewModel::changed, this,
            &QVCDriveCollectionViewItem::refreshTile);
    connect(&viewModel(), &QVLDriveCollectionViewItemViewModel::changed, this,
            &QVCDriveCollectionViewItem::refreshMenu);
    refreshTile();
    refreshMenu();
}

void QVCDriveCollectionViewItem::makeCatalogWarning()
{
    m_catalogWarningField->setObjectName("catalogWarningField");
    m_catalogWarningField->setGeometry(kCatalogWarningFrame);
    auto* mark = new ImageView(artwork(Artwork::PassedWithWarnings, kWarningMarkSize));
    mark->setFixedSize(kWarningMarkSize);
    m_catalogWarningText->setObjectName("catalogWarningText");
    m_catalogWarningText->setFont(systemFont(kWarningTextSize, QFont::Medium));
    setTextColor(m_catalogWarningText, QVUIStyleKit::warningGradientColor1());
    auto* layout = new QHBoxLayout(m_catalogWarningField);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addStretch();
    layout->addWidget(mark);
    layout->addWidget(m_catalogWarningText);
    layout->addStretch();
    m_catalogWarningField->hide();
}

void QVCDriveCollectionViewItem::makeMenu()
{
    using Tile = QVCDriveCollectionViewItem;
    const auto addItem = [this](const char* name, auto signal, const QString& title = {}) {
        QAction* item = menu()->addAction(title, this, signal);
        item->setObjectName(name);
        return item;
    };
    m_selectMenuItem =
        addItem("selectMenuItem", &Tile::showDriveContent, viewModel().selectString());
    menu()->addSeparator();
    m_mountMenuItem = addItem("mountMenuItem", &Tile::toggleDriveMount);
    m_loadMenuItem = addItem("loadMenuItem", &Tile::toggleDriveLoad);
    m_libraryMenuItem = addItem("libraryMenuItem", &Tile::openLibrarySidecar, tr("Library"));
    menu()->addSeparator();
    m_formatMenuItem = addItem("formatMenuItem", &Tile::formatDrive);
    m_renameMenuItem = addItem("renameMenuItem", &Tile::renameDrive, tr("Rename..."));
    m_repairMenuItem = addItem("repairMenuItem", &Tile::repairDrive, tr("Repair..."));
    menu()->addSeparator();
    m_createManifestMenuItem = addItem("createManifestMenuItem", &Tile::createManifest,
                                       viewModel().createManifestString());
}

void QVCDriveCollectionViewItem::refreshTile()
{
    const auto& model = viewModel();
    setSelected(model.selected());
    setSelectable(model.selectFilesEnabled() && model.menuEnabled());
    setAccessibleName(model.textString());
    imageView()->setOpacity(model.driveGreyout() ? kGreyedOpacity : 1);
    m_progressIndicator->setAnimating(model.driveActivity());

    textField()->setText(model.textString());
    // A tool tip would take a serial from the tape for markup.
    textField()->setToolTip(model.textToolTip().toHtmlEscaped());
    subTextField()->setText(model.subTextString());
    const bool showsButton = model.hideSubTextField();
    const bool warns = !model.catalogWarning().isEmpty();
    m_catalogWarningText->setText(model.catalogWarning());
    m_catalogWarningField->setToolTip(wrappedToolTip(model.catalogWarningToolTip()));
    m_catalogWarningField->setVisible(warns);
    const int shift = !warns ? 0 : showsButton ? kRoomForWarningBelowButton : kRoomForWarning;
    textField()->move(m_textFrame.topLeft() - QPoint(0, shift));
    subTextField()->move(m_subTextFrame.topLeft() - QPoint(0, shift));
    m_actionButton->move(kActionButtonFrame.topLeft() - QPoint(0, shift));
    const QRect above = showsButton ? m_actionButton->geometry() : subTextField()->geometry();
    m_catalogWarningField->move(kCatalogWarningFrame.left(), above.bottom() + 2);

    subTextField()->setHidden(showsButton);
    // A control that hides would pass the focus on, and a ring would appear around another tile.
    if (!showsButton && m_actionButton->hasFocus())
        setFocus(Qt::OtherFocusReason);
    m_actionButton->setText(model.actionButtonTitle());
    m_actionButton->setVisible(showsButton);
    menuButton()->setEnabled(model.menuEnabled());
    menuButton()->setVisible(model.selected());
}

void QVCDriveCollectionViewItem::refreshMenu()
{
    const auto& model = viewModel();
    m_selectMenuItem->setEnabled(model.selectFilesEnabled());
    m_mountMenuItem->setText(model.mountTitle());
    m_mountMenuItem->setEnabled(model.mountEnabled());
    m_loadMenuItem->setText(model.loadTitle());
    m_loadMenuItem->setVisible(model.libraryHidden());
    m_loadMenuItem->setEnabled(model.loadEnabled());
    m_libraryMenuItem->setVisible(!model.libraryHidden());
    m_libraryMenuItem->setEnabled(model.libraryEnabled());
    m_formatMenuItem->setText(model.formatString());
    m_formatMenuItem->setEnabled(model.formatEnabled());
    m_renameMenuItem->setEnabled(model.renameEnabled());
    m_repairMenuItem->setEnabled(model.repairEnabled());
    m_createManifestMenuItem->setEnabled(model.createManifestEnabled());
}

void QVCDriveCollectionViewItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return DiskTile::mousePressEvent(event);
    if (event->modifiers().testFlag(Qt::ControlModifier))
        menu()->popup(event->globalPosition().toPoint());
    emit toggleSelect();
}

void QVCDriveCollectionViewItem::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Space)
        return DiskTile::keyPressEvent(event);
    emit toggleSelect();
}

void QVCDriveCollectionViewItem::paintEvent(QPaintEvent* event)
{
    DiskTile::paintEvent(event);
    drawFocusRing(this, 12);
}

} // namespace orvane
