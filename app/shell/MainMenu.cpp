#include "app/shell/MainMenu.h"

#include "app/shell/AppDelegate.h"
#include "app/shell/SupportCommands.h"
#include "app/shell/support/QVIFeedbackController.h"

#include <QApplication>

namespace orvane {

namespace {

/// Adds one menu's items.
class MenuBuilder {
public:
    MenuBuilder(QMenuBar& bar, const QString& title, AppDelegate& delegate)
        : m_menu(bar.addMenu(title))
        , m_delegate(delegate)
    {}

    void command(const QString& title, void (AppDelegate::*command)(), const char* shortcut = "")
    {
        add(title, m_delegate, command, shortcut);
    }

    void command(const QString& title, void (SupportCommands::*command)(),
                 const char* shortcut = "")
    {
        add(title, m_delegate.supportCommands(), command, shortcut);
    }

    /// Goes to whichever control has the focus, if that knows the slot.
    void editing(const QString& title, const QByteArray& slot, QKeySequence::StandardKey shortcut)
    {
        m_menu->addAction(title, QKeySequence(shortcut), [slot] {
            QWidget* control = QApplication::focusWidget();
            if (control && control->metaObject()->indexOfSlot(slot + "()") >= 0)
                QMetaObject::invokeMethod(control, slot.constData());
        });
    }

    void separator() { m_menu->addSeparator(); }

private:
    template <typename Owner>
    void add(const QString& title, Owner& owner, void (Owner::*command)(), const char* shortcut)
    {
        QAction* action = m_menu->addAction(title, QKeySequence(shortcut), &owner, command);
        action->setShortcutContext(Qt::ApplicationShortcut);
    }

    QMenu* m_menu;
    AppDelegate& m_delegate;
};

QString tr(const char* text)
{
    return QCoreApplication::translate("MainMenu", text);
}

void fillHelpMenu(MenuBuilder help)
{
    help.command(tr("Contact Support..."), &SupportCommands::contactSupportDialog);
    const QVIFeedbackController& feedback = QVIFeedbackController::classForApp();
    if (!feedback.hideFeedbackDialogMenuItem())
        help.command(feedback.feedbackDialogTitle(), &SupportCommands::showFeedbackDialog);
    help.separator();
    help.command(tr("Share Console History..."), &SupportCommands::shareConsoleHistory);
    help.command(tr("Share System Information..."), &SupportCommands::shareSystemInformation);
}

} // namespace

void fillMainMenu(QMenuBar& bar, AppDelegate& delegate)
{
    MenuBuilder application(bar, tr("&Orvane"), delegate);
    application.command(tr("About Orvane"), &SupportCommands::showAboutWindow);
    application.command(tr("Check for Updates..."), &SupportCommands::checkForUpdates);
    application.separator();
    application.command(tr("Settings..."), &AppDelegate::showPreferences, "Ctrl+,");
    application.separator();
    application.command(tr("Quit Orvane"), &AppDelegate::quit, "Ctrl+Q");
    application.command(tr("Force Quit Orvane"), &AppDelegate::quitWithOption, "Ctrl+Alt+Q");

    MenuBuilder edit(bar, tr("&Edit"), delegate);
    edit.editing(tr("Undo"), "undo", QKeySequence::Undo);
    edit.editing(tr("Redo"), "redo", QKeySequence::Redo);
    edit.separator();
    edit.editing(tr("Cut"), "cut", QKeySequence::Cut);
    edit.editing(tr("Copy"), "copy", QKeySequence::Copy);
    edit.editing(tr("Paste"), "paste", QKeySequence::Paste);
    edit.editing(tr("Select All"), "selectAll", QKeySequence::SelectAll);

    MenuBuilder view(bar, tr("&View"), delegate);
    view.command(tr("Archive"), &AppDelegate::switchToArchive, "Ctrl+1");
    view.command(tr("Retrieve"), &AppDelegate::switchToRetrieve, "Ctrl+2");

    MenuBuilder window(bar, tr("&Window"), delegate);
    window.command(tr("Console"), &SupportCommands::showConsole, "Ctrl+Shift+C");
    window.command(tr("Transfer Logs"), &AppDelegate::showLog, "Ctrl+L");
    window.command(tr("Tape Catalog"), &AppDelegate::showTapeCatalog, "Ctrl+Shift+T");
    window.command(tr("Tape Manifests"), &AppDelegate::showTapeManifests, "Ctrl+Shift+M");

    fillHelpMenu({bar, tr("&Help"), delegate});
}

} // namespace orvane
