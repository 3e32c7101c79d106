#include "app/base/OpenPanel.h"

#include "app/base/SheetLayout.h"
#include "platform/Files.h"
#include "platform/Host.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTreeView>

namespace orvane {

namespace {

constexpr QSize kPanelSize(680, 440);
constexpr int kSidebarWidth = 140;
constexpr int kTypeColumn = 2;

/// The user's folders, and the cards and disks that are plugged in.
QList<QUrl> sidebarPlaces()
{
    QStringList folders{QDir::homePath()};
    for (const auto place : {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
                             QStandardPaths::MoviesLocation})
        folders << QStandardPaths::writableLocation(place);
    for (const QString& base : QStringList{"/media/", "/run/media/"}) {
        const QDir volumes(base + host::userName());
        for (const QString& name : volumes.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            folders << volumes.filePath(name);
    }

    QList<QUrl> addresses{QUrl("file:")};
    for (const QString& folder : std::as_const(folders)) {
        if (isDirectory(folder.toStdString()))
            addresses << QUrl::fromLocalFile(folder);
    }
    return addresses;
}

/// Qt's dialog, which answers with a selected folder where it would otherwise enter it.
class Chooser : public QFileDialog {
public:
    Chooser(OpenPanel::Choice choice, std::function<void(const QStringList&)> onChoose)
        : m_onChoose(std::move(onChoose))
    {
        setOption(DontUseNativeDialog);
        setWindowFlags(Qt::Widget);
        setSizeGripEnabled(false);
        const bool isOneFolder = choice == OpenPanel::Choice::oneFolder;
        setFileMode(isOneFolder ? Directory : ExistingFiles);
        setOption(ShowDirsOnly, isOneFolder);
        setLabelText(FileName, OpenPanel::tr("Name:"));
        for (const char* name : {"fileTypeLabel", "fileTypeCombo"}) {
            if (auto* control = findChild<QWidget*>(name))
                control->hide();
        }
        if (auto* list = findChild<QTreeView*>("treeView")) {
            list->hideColumn(kTypeColumn);
            list->header()->setStretchLastSection(false);
            list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
            list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
            // Qt selects each folder on the way while a path is typed, and leaves some selected.
            if (auto* nameField = findChild<QLineEdit*>("fileNameEdit"))
                connect(nameField, &QLineEdit::textEdited, list, &QTreeView::clearSelection);
        }
        if (auto* splitter = findChild<QSplitter*>("splitter"))
            splitter->setSizes({kSidebarWidth, kPanelSize.width() - kSidebarWidth});
        setSidebarUrls(sidebarPlaces());
        // Qt retitles and disables its own button by the rule that this class replaces.
        if (auto* buttons = findChild<QDialogButtonBox*>())
            buttons->hide();
        widenToRightEdge(findChild<QLineEdit*>("fileNameEdit"));
    }

    /// A double click on a folder does not come here: it enters the folder.
    void accept() override
    {
        const QStringList paths = selectedFiles();
        m_onChoose(paths.isEmpty() ? QStringList{directory().absolutePath()} : paths);
    }

private:
    /// Takes the room of the hidden buttons.
    void widenToRightEdge(QWidget* field)
    {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        const int index = grid && field ? grid->indexOf(field) : -1;
        if (index < 0)
            return;
        int row = 0;
        int column = 0;
        int span = 0;
        grid->getItemPosition(index, &row, &column, &span, &span);
        grid->addWidget(field, row, column, 1, -1);
        grid->setColumnStretch(column, 1);
    }

    std::function<void(const QStringList&)> m_onChoose;
};

} // namespace

OpenPanel::OpenPanel(Choice choice, const QString& startFolder, ChoiceHandler onChoice)
    : m_onChoice(std::move(onChoice))
{
    auto* chooser = new Chooser(choice, [=, this](const QStringList& paths) {
        if (choice == Choice::oneFolder && !isDirectory(paths.first().toStdString()))
            return QApplication::beep();
        choose(paths);
    });
    chooser->setDirectory(isDirectory(startFolder.toStdString()) ? startFolder : QDir::homePath());
    chooser->layout()->setContentsMargins({});

    auto* cancelButton = new QPushButton(tr("Cancel"));
    auto* chooseButton = new QPushButton(tr("Choose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(chooseButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kSheetMargin, kSheetMargin, kSheetMargin, kSheetMargin);
    layout->setSpacing(kSheetSpacing);
    layout->addWidget(chooser, 1);
    layout->addSpacing(4);
    layout->addLayout(buttons);
    chooseButton->setDefault(true);
    resize(kPanelSize);

    connect(chooseButton, &QPushButton::clicked, chooser, &Chooser::accept);
    connect(cancelButton, &QPushButton::clicked, this, &OpenPanel::cancel);
    connect(chooser, &QDialog::rejected, this, &OpenPanel::cancel);
    if (auto* nameField = chooser->findChild<QLineEdit*>("fileNameEdit"))
        connect(nameField, &QLineEdit::returnPressed, chooser, &Chooser::accept);
}

void OpenPanel::choose(const QStringList& paths)
{
    std::vector<std::string> chosen;
    for (const QString& path : paths)
        chosen.push_back(path.toStdString());
    if (!std::ranges::all_of(chosen, itemExists))
        return QApplication::beep();

    endSheet(Accepted);
    if (m_onChoice)
        std::exchange(m_onChoice, nullptr)(chosen);
}

void showOpenPanel(QWidget* view, OpenPanel::Choice choice, const QString& startFolder,
                   OpenPanel::ChoiceHandler onChoice)
{
    (new OpenPanel(choice, startFolder, std::move(onChoice)))->beginSheet(view);
}

} // namespace orvane
