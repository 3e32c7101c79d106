#include "app/drawing/Artwork.h"
#include "tools/contact-sheet/Sheet.h"

#include <QtWidgets>

namespace orvane {
namespace {

template <typename Widget, typename... Arguments>
Widget* add(Sheet& sheet, const QString& caption, QSize size, Arguments... arguments)
{
    auto* widget = new Widget(arguments...);
    sheet.add(caption, widget, size);
    return widget;
}

void addControls(Sheet& sheet, bool enabled)
{
    sheet.addHeading(enabled ? "Enabled" : "Disabled");
    const auto addControl = [&](QWidget* control, QSize size = {}) {
        control->setEnabled(enabled);
        sheet.add({}, control, size);
    };
    addControl(new QPushButton("Cancel"));
    auto* erase = new QPushButton("Erase");
    erase->setDefault(true);
    addControl(erase);
    addControl(new QLineEdit("Camera A"));
    auto* choice = new QComboBox;
    choice->addItem("xxHash64");
    addControl(choice);
    addControl(new QSpinBox);
    for (const auto state : {Qt::Unchecked, Qt::PartiallyChecked, Qt::Checked}) {
        auto* box = new QCheckBox("Verify");
        box->setCheckState(state);
        addControl(box);
    }
    auto* radio = new QRadioButton("Daily");
    radio->setAutoExclusive(false);
    radio->setChecked(true);
    addControl(radio);
    auto* bar = new QProgressBar;
    bar->setTextVisible(false);
    bar->setValue(60);
    addControl(bar, {120, 20});
}

void addMenus(Sheet& sheet)
{
    sheet.addHeading("Menus and alerts");
    auto* bar = add<QMenuBar>(sheet, "menu bar", {190, 28});
    for (const char* title : {"Orvane", "Edit", "View"})
        bar->addMenu(title);

    auto* menu = new QMenu;
    QAction* checked = menu->addAction("Archive", QKeySequence("Ctrl+1"));
    checked->setCheckable(true);
    checked->setChecked(true);
    menu->setActiveAction(menu->addAction("Destination Folder", QKeySequence("Ctrl+Shift+D")));
    menu->addSeparator();
    menu->addAction("Repair...")->setEnabled(false);
    menu->addMenu("Library");
    sheet.add("menu", menu);

    sheet.add("alert",
              new QMessageBox(QMessageBox::Warning, {}, "The tape is write-protected.",
                              QMessageBox::Retry | QMessageBox::Cancel),
              {340, 110});
}

void addLists(Sheet& sheet)
{
    sheet.addHeading("Lists and texts");
    auto* tree = add<QTreeWidget>(sheet, "tree", {300, 150});
    tree->setHeaderLabels({"Name", "Size"});
    tree->setColumnWidth(0, 190);
    for (int day = 1; day <= 8; ++day) {
        auto* folder = new QTreeWidgetItem(tree, {QString("Day %1").arg(day), "412 GB"});
        folder->setIcon(0, artwork(Artwork::Folder));
        folder->setCheckState(0, Qt::CheckState(day % 3));
        (new QTreeWidgetItem(folder, {"A001.mov"}))->setIcon(0, artwork(Artwork::File));
    }
    tree->topLevelItem(0)->setExpanded(true);
    tree->setCurrentItem(tree->topLevelItem(1));

    add<QPlainTextEdit>(sheet, "text", {260, 150}, QString("Mounting the tape...\n").repeated(30));
    auto* group = add<QGroupBox>(sheet, "group", {220, 150}, "Catalog");
    auto* column = new QVBoxLayout(group);
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    auto* field = new QLineEdit;
    field->setPlaceholderText("Search");
    column->addWidget(new QLabel("Location"));
    column->addWidget(rule);
    column->addWidget(field);
}

} // namespace

void addStandardWidgets(Sheet& sheet)
{
    addControls(sheet, true);
    addControls(sheet, false);
    addMenus(sheet);
    addLists(sheet);
}

} // namespace orvane
