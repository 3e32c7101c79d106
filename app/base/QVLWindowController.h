#pragma once

#include <QWidget>

class QBoxLayout;

namespace orvane {

/// A secondary window: a toolbar strip with its title, above one content area. Closing hides it,
/// and Ctrl+W and Escape close it.
class QVLWindowController : public QWidget {
    Q_OBJECT

public:
    explicit QVLWindowController(const QString& title);

    QString title() const { return windowTitle(); }

protected:
    /// Fills the area under the toolbar.
    void setContentView(QWidget* view);

    /// Adds a control at the toolbar's right end.
    void addToolbarItem(QWidget* item);

    /// Escape closes the window, unless a control in it has used the key.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QBoxLayout* m_toolbar;
    QBoxLayout* m_mainContentView;
};

/// Shows the window, restores it if it is minimised, and brings it to the front.
void showWindow(QWidget* window);

} // namespace orvane
