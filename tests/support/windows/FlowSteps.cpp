#include "tests/support/windows/FlowSteps.h"

#include "app/flows/browser/BrowserColumn.h"
#include "app/flows/browser/QVLBrowser.h"
#include "app/flows/browser/QVLBrowserWindowController.h"
#include "app/flows/folders/QVCSourceCollectionView.h"
#include "app/flows/transfers/QVCOperationTableCellView.h"
#include "platform/Text.h"

#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

namespace orvane::test {

namespace {

constexpr int kOnCheckbox = 10;
constexpr int kOnName = 70;

void clickRowAt(const QString& name, int x)
{
    const auto columns = findAll<BrowserColumn>({}, find<QVLBrowserWindowController>());
    for (auto column = columns.rbegin(); column != columns.rend(); ++column) {
        const QAbstractItemModel* model = (*column)->model();
        const auto rows =
            model->match(model->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
        if (rows.isEmpty())
            continue;
        (*column)->scrollTo(rows.first());
        const int y = (*column)->visualRect(rows.first()).center().y();
        return QTest::mouseClick((*column)->viewport(), Qt::LeftButton, {}, {x, y});
    }
    throw std::runtime_error("The browser has no row " + name.toStdString());
}

} // namespace

Qt::DropAction dropPaths(const std::vector<std::string>& paths)
{
    QByteArray addresses;
    for (const std::string& path : paths)
        addresses += "file://" + QByteArray::fromStdString(path).toPercentEncoding("/") + "\r\n";
    QMimeData data;
    data.setData("text/uri-list", addresses);

    auto* view = find<QVCSourceCollectionView>();
    const QPoint place = view->rect().center();
    const auto actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(place, actions, &data, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(view, &enter);
    if (!enter.isAccepted())
        return Qt::IgnoreAction;

    QDropEvent drop(place, actions, &data, Qt::LeftButton, Qt::ShiftModifier);
    drop.setDropAction(Qt::MoveAction);
    QCoreApplication::sendEvent(view, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

QList<QStringList> browserColumns()
{
    const QStringList marks{"", "~", "+"};
    QList<QStringList> columns;
    for (const auto* column : findAll<BrowserColumn>({}, find<QVLBrowserWindowController>())) {
        if (!column->folder())
            break;
        QStringList names;
        for (int row = 0; row < column->model()->rowCount(); ++row) {
            const QModelIndex index = column->model()->index(row, 0);
            names << marks[index.data(Qt::CheckStateRole).toInt()] + index.data().toString();
        }
        columns << names;
    }
    return columns;
}

QString selectedBrowserRow()
{
    const BrowserColumn::Item* item =
        find<QVLBrowser>({}, find<QVLBrowserWindowController>())->selectedItem();
    return item && item->parent() ? toQString(item->encodedName()) : QString();
}

void clickBrowserRow(const QString& name)
{
    clickRowAt(name, kOnName);
}

void tickBrowserRow(const QString& name)
{
    clickRowAt(name, kOnCheckbox);
}

void pressBrowserKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(find<QVLBrowserWindowController>()->focusWidget(), key, modifiers);
}

void makeBrowserFolder(const QString& name)
{
    clickButton("New Folder");
    AlertSheet* alert = findAlert("New Folder");
    find<QLineEdit>({}, alert)->insert(name);
    clickButton("OK", alert);
}

QWidget* findTransferRow(int row, const QString& stateLine)
{
    QWidget* found = nullptr;
    waitFor(QString("transfer %1 to say \"%2\"").arg(QString::number(row), stateLine), [&] {
        found = findAll<QVCOperationTableCellView>().value(row);
        return found && found->findChild<QLabel*>("subTextField")->text().startsWith(stateLine);
    });
    return found;
}

} // namespace orvane::test
