#include "app/flows/browser/QVLBrowserViewController.h"

#include "app/base/AlertSheet.h"
#include "app/base/Labels.h"
#include "app/base/SheetLayout.h"
#include "app/flows/browser/QVLBrowser.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace orvane {

namespace {

constexpr QSize kNameFieldSize(298, 22);
/// Room for each of its titles, so that it keeps its size.
constexpr int kActionButtonWidth = 110;

} // namespace

QVLBrowserViewController::QVLBrowserViewController(std::unique_ptr<QVLBrowserViewModel> model)
    : QVIViewModelBasedViewController(std::move(model))
    , m_browser(new QVLBrowser)
    , m_browserController(*m_browser, viewModel().rootFileItem(), &QVLBrowserViewModel::showItem,
                          viewModel().isContentToggleable())
    , m_actionButton(makeSheetButton({}, "browserActionButton"))
    , m_selectButton(makeSheetButton(tr("Select"), "selectButton"))
{
    QPushButton* cancelButton = makeSheetButton(tr("Cancel"), "cancelButton");
    layOut(cancelButton);
    setFocusProxy(m_browser);

    connect(m_actionButton, &QPushButton::clicked, this,
            &QVLBrowserViewController::actionButtonAction);
    connect(cancelButton, &QPushButton::clicked, this,
            [this] { emit endRequested(kBrowserCancelled); });
    connect(m_selectButton, &QPushButton::clicked, this,
            [this] { emit endRequested(kBrowserConfirmed); });
    connect(&m_browserController, &QVLBrowserController::selectionChanged, this,
            [this](const QVLBrowserController::Items& items) {
                viewModel().selectionChanged(items);
                refreshButtons();
            });
    // An earlier destination is on show, so that Select alone keeps it.
    if (!viewModel().isContentToggleable() && !viewModel().selectedItems().empty())
        m_browser->selectItem(*viewModel().selectedItems().back());
    refreshButtons();
}

void QVLBrowserViewController::removeSelection()
{
    // The model's first selection is not on show, and a retrieve's is its ticks.
    if (m_browserController.selection() != viewModel().selectedItems()
        || !viewModel().removeSelectedItems())
        return QApplication::beep();
    showSelectedFolder();
}

void QVLBrowserViewController::finish(int code)
{
    const auto selection = m_browserController.selection();
    // Either way placeholders may go, whose rows must not outlive them.
    m_browser->unload();
    if (code == kBrowserConfirmed)
        viewModel().saveSelection(selection);
    else
        viewModel().cancelSelection();
}

void QVLBrowserViewController::layOut(QPushButton* cancelButton)
{
    m_actionButton->setMinimumWidth(kActionButtonWidth);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(kSheetSpacing);
    buttons->addWidget(m_actionButton);
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(m_selectButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kSheetMargin, kSheetMargin, kSheetMargin, kSheetMargin);
    layout->setSpacing(14);
    layout->addWidget(makeTitleLabel(viewModel().title(), "titleTextfield"));
    layout->addWidget(m_browser, 1);
    layout->addLayout(buttons);
}

void QVLBrowserViewController::refreshButtons()
{
    const bool isValid = viewModel().isValidSelection(viewModel().selectedItems());
    m_selectButton->setEnabled(isValid);
    m_actionButton->setEnabled(isValid);
    m_actionButton->setText(viewModel().actionButtonTitle());
}

void QVLBrowserViewController::actionButtonAction()
{
    if (viewModel().isContentToggleable())
        m_browserController.toggleFileSelection();
    else
        createFolderAction();
}

void QVLBrowserViewController::createFolderAction()
{
    auto* alert = new AlertSheet({
        .messageText = tr("New Folder"),
        .informativeText =
            tr("Create a new folder in \"%1\"").arg(viewModel().selectedFolderName()),
        .buttons = {tr("OK"), tr("Cancel")},
    });
    auto* field = new QLineEdit;
    field->setObjectName("folderNameField");
    field->setMinimumSize(kNameFieldSize.expandedTo(field->minimumSizeHint()));
    alert->setAccessoryView(field);
    alert->beginSheet(this, [this, field](int answer) {
        if (answer != kFirstButton)
            return;
        if (!viewModel().createFolder(field->text()))
            return QApplication::beep();
        showSelectedFolder();
    });
}

void QVLBrowserViewController::showSelectedFolder()
{
    m_browserController.reloadBrowserTree(viewModel().selectedFolder());
    refreshButtons();
}

} // namespace orvane
