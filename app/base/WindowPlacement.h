#pragma once

#include <QObject>

class QWidget;

namespace orvane {

/// Keeps every window and sheet of the application within the available area of its screen, at
/// any scale, opens a window of its own in the middle of it, and gives a window that can be
/// resized the size that the user last left it at. The
/// application delegate makes one for the whole run; it watches the whole application from the
/// main thread.
class WindowPlacement : public QObject {
    Q_OBJECT

public:
    WindowPlacement();
    ~WindowPlacement() override;

    /// Shrinks and moves the window as far as it must to lie within its screen's available area;
    /// told not to move it, it only shrinks it.
    static void fitOnScreen(QWidget* window, bool moves = true);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void restoreSize(QWidget* window);
    /// Left to itself, a window manager may put a window partly off the screen.
    static void placeInTheMiddle(QWidget* window);
    static void moveToTheMiddle(QWidget* window);
    static void keepInTheMiddle(QWidget* window);
    static void keepTitleBarOnScreen(QWidget* window);
    static void rememberSize(QWidget* window);
};

} // namespace orvane
