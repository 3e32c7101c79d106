#include "app/flows/folders/QVCFoldersCollectionViewItem.h"

#include "app/base/ElidedLabel.h"
#include "app/widgets/ImageView.h"
#include "engine/record/QVLFolder.h"

#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QVariantAnimation>

namespace orvane {

namespace {

/// Private, so that no file manager takes the drag for a wish to move the folder.
const QString kTileMimeType = QStringLiteral("application/x-orvane-folder-tile");
constexpr int kPoofMilliseconds = 250;

/// The picture fades away where the user let go of it.
void showPoof(const QIcon& image, QPoint centre, QWidget* owner)
{
    auto* poof = new ImageView(image, owner);
    poof->setWindowFlags(Qt::ToolTip | Qt::WindowTransparentForInput);
    poof->setAttribute(Qt::WA_TranslucentBackground);
    poof->resize(poof->sizeHint());
    poof->move(centre - poof->rect().center());
    poof->show();

    auto* fade = new QVariantAnimation(poof);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setDuration(kPoofMilliseconds);
    QObject::connect(fade, &QVariantAnimation::valueChanged, poof,
                     [poof](const QVariant& opacity) { poof->setOpacity(opacity.toReal()); });
    QObject::connect(fade, &QVariantAnimation::finished, poof, &QObject::deleteLater);
    fade->start();
}

} // namespace

QVCFoldersCollectionViewItem::QVCFoldersCollectionViewItem(const std::shared_ptr<QVLFolder>& folder,
                                                           QVLType type)
    : QVIViewModelBasedViewController(
        std::make_unique<QVLFoldersCollectionViewItemViewModel>(folder, type))
{
    setSelected(true);
    setSelectable(false);
    imageView()->setImage(viewModel().folderIcon());
    textField()->setText(viewModel().folderName());

    menu()->addAction(viewModel().selectString(), this,
                      &QVCFoldersCollectionViewItem::replaceSelection);
    if (type == QVLType::Source)
        menu()->addAction(viewModel().addString(), this,
                          &QVCFoldersCollectionViewItem::addSelection);
    menu()->addSeparator();
    menu()->addAction(viewModel().clearString(), this,
                      &QVCFoldersCollectionViewItem::clearSelection);

    connect(&viewModel(), &QVLFoldersCollectionViewItemViewModel::sizeChanged, this,
            &QVCFoldersCollectionViewItem::refreshSize);
    refreshSize();
}

void QVCFoldersCollectionViewItem::mousePressEvent(QMouseEvent* event)
{
    m_pressPoint = event->button() == Qt::LeftButton ? std::optional(event->pos()) : std::nullopt;
}

void QVCFoldersCollectionViewItem::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressPoint || !event->buttons().testFlag(Qt::LeftButton))
        return;
    if ((event->pos() - *m_pressPoint).manhattanLength() >= QApplication::startDragDistance())
        drag(*std::exchange(m_pressPoint, std::nullopt));
}

/// Qt does not survive a drag that outlasts its window.
void QVCFoldersCollectionViewItem::hideEvent(QHideEvent*)
{
    if (std::exchange(m_isDragged, false))
        QDrag::cancel();
}

void QVCFoldersCollectionViewItem::refreshSize()
{
    subTextField()->setText(viewModel().subTextString());
}

void QVCFoldersCollectionViewItem::drag(QPoint grip)
{
    auto* data = new QMimeData;
    data->setData(kTileMimeType, QByteArray::fromStdString(viewModel().folder().path()));
    auto* session = new QDrag(window());
    session->setMimeData(data);
    session->setPixmap(grab());
    session->setHotSpot(grip);

    const QPointer alive(this);
    m_isDragged = true;
    session->exec(Qt::MoveAction);
    if (!alive || !std::exchange(m_isDragged, false)
        || window()->frameGeometry().contains(QCursor::pos()))
        return;
    showPoof(viewModel().folderIcon(), QCursor::pos(), window());
    emit clearSelection();
}

} // namespace orvane
