#include "tests/support/windows/DriveTiles.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace orvane::test {

QVCDriveCollectionViewItem* findTile(const QVTLTODrivePtr& drive, QWidget* root)
{
    QVCDriveCollectionViewItem* found = nullptr;
    waitFor("the tile of " + drive->name(), [&] {
        for (auto* tile : findAll<QVCDriveCollectionViewItem>({}, root)) {
            if (tile->drive() == drive)
                found = tile;
        }
        return found != nullptr;
    });
    return found;
}

void chooseFromMenu(DiskTile* tile, const QString& titleOrName)
{
    QMenu* menu = tile->menu();
    QAction* found = nullptr;
    waitFor("the menu item " + titleOrName, [&] {
        for (QAction* item : menu->actions()) {
            const bool matches = item->text() == titleOrName || item->objectName() == titleOrName;
            if (matches && item->isVisible() && item->isEnabled())
                found = item;
        }
        return found != nullptr;
    });

    const QPoint middle = tile->rect().center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, middle, tile->mapToGlobal(middle));
    QApplication::sendEvent(tile, &rightClick);
    waitFor("the tile's menu", [&] { return menu->isVisible(); });
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(found).center());
}

void typeInto(const QString& fieldName, const QString& text)
{
    auto* field = find<QLineEdit>(fieldName);
    field->window()->activateWindow();
    field->setFocus();
    waitFor("the focus in " + fieldName, [&] { return field->hasFocus(); });
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

void eraseTapeAs(const QString& name, const QString& serial)
{
    typeInto("tapeNameTextField", name);
    typeInto("tapeBarcodeTextField", serial);
    clickButton("Erase");
}

} // namespace orvane::test
