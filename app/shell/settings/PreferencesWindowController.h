#pragma once

#include <QVariantMap>
#include <QWidget>

class QButtonGroup;

namespace orvane {

class QVIPreferencesViewController;

/// The settings window: a toolbar item for each pane, above the selected pane, whose size it takes.
/// Ctrl+W and Escape close it. The application delegate keeps it for the whole run.
class PreferencesWindowController : public QWidget {
    Q_OBJECT

public:
    /// In the user info of showPreferences(): the identifier of the pane to open.
    static inline const QString kControllerKey = QStringLiteral("controller");

    /// Takes the panes over, and selects the first.
    PreferencesWindowController(QList<QVIPreferencesViewController*> panes, const QString& title);

    void showPreferences(const QVariantMap& userInfo = {});

protected:
    /// Escape closes the window, unless a control in it has used the key.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* makeToolbar();
    void selectPane(int index);

    const QList<QVIPreferencesViewController*> m_panes;
    QButtonGroup* m_toolbarItems;
};

} // namespace orvane
