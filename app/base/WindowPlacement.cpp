#include "app/base/WindowPlacement.h"

#include "platform/UserDefaults.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace orvane {

namespace {

/// Room for a title bar and borders that the window manager has not drawn yet.
constexpr QMargins kFrameAllowance(4, 32, 4, 4);
/// Less than this, a window is taken to be where it was put, its frame only guessed wrong.
constexpr int kLeastUserMove = 40;

/// The size a window had when it was shown, and whether it has been given its first place and
/// its remembered size.
constexpr auto kShownSizeProperty = "orvaneShownSize";
constexpr auto kPlacedProperty = "orvanePlaced";
/// Where the corner of the frame went when the window was put in the middle.
constexpr auto kMiddleProperty = "orvaneMiddle";

bool isPlaced(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet;
}

bool isResizable(const QWidget* window)
{
    return window->minimumSize() != window->maximumSize();
}

QString sizeKey(const QWidget* window)
{
    return QString("WindowSize %1").arg(window->metaObject()->className());
}

/// Qt may read the frame while the window manager is still putting it round the window, and keep
/// what it read for a while: a frame that is not plausibly round the window is not taken as known.
bool hasKnownFrame(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    if (frame == inside || !frame.contains(inside))
        return false;
    constexpr int widest = 64;
    return inside.left() - frame.left() <= widest && inside.top() - frame.top() <= widest
           && frame.right() - inside.right() <= widest
           && frame.bottom() - inside.bottom() <= widest;
}

QMargins frameMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    if (hasKnownFrame(window)) {
        return {inside.left() - frame.left(), inside.top() - frame.top(),
                frame.right() - inside.right(), frame.bottom() - inside.bottom()};
    }
    return QGuiApplication::platformName() == "offscreen" ? QMargins() : kFrameAllowance;
}

/// Where the frame's corner is, or would be once the window manager has drawn it.
QPoint frameCorner(const QWidget* window)
{
    const QMargins frame = frameMargins(window);
    return hasKnownFrame(window) ? window->pos()
                                 : window->pos() - QPoint(frame.left(), frame.top());
}

/// Until the window manager has framed a window, a move places the inside of the window, and the
/// manager puts the title bar above it: left at the top of the screen, that would be off it.
void moveFrameTo(QWidget* window, QPoint corner)
{
    const QMargins frame = frameMargins(window);
    window->move(hasKnownFrame(window) ? corner : corner + QPoint(frame.left(), frame.top()));
}

QScreen* screenOf(const QWidget* window)
{
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : window;
    return owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
}

} // namespace

WindowPlacement::WindowPlacement()
{
    qApp->installEventFilter(this);
}

WindowPlacement::~WindowPlacement()
{
    qApp->removeEventFilter(this);
}

void WindowPlacement::fitOnScreen(QWidget* window, bool moves)
{
    const QScreen* screen = screenOf(window);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameMargins(window);
    const QSize room = area.size().shrunkBy(frame).expandedTo({1, 1});

    // A window that holds more than fits is better small than cut off.
    const bool isFixed = !isResizable(window);
    if (const QSize least = window->minimumSize().boundedTo(room); least != window->minimumSize())
        window->setMinimumSize(least);
    if (const QSize most = window->maximumSize().boundedTo(room);
        isFixed && most != window->maximumSize())
        window->setMaximumSize(most);
    if (const QSize fitting = window->size().boundedTo(room); fitting != window->size())
        window->resize(fitting);

    if (!moves)
        return;
    const QSize outside = window->size().grownBy(frame);
    const QPoint corner = frameCorner(window);
    const QPoint placed(std::clamp(corner.x(), area.left(),
                                   std::max(area.left(), area.right() + 1 - outside.width())),
                        std::clamp(corner.y(), area.top(),
                                   std::max(area.top(), area.bottom() + 1 - outside.height())));
    if (placed != corner)
        moveFrameTo(window, placed);
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (!watched->isWidgetType()
        || (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Move
            && type != QEvent::Resize))
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !isPlaced(window))
        return false;

    if (type == QEvent::Hide) {
        rememberSize(window);
        return false;
    }
    if (type == QEvent::Move) {
        keepTitleBarOnScreen(window);
        return false;
    }
    if (type == QEvent::Resize) {
        keepInTheMiddle(window);
        return false;
    }
    if (!window->property(kPlacedProperty).toBool()) {
        window->setProperty(kPlacedProperty, true);
        restoreSize(window);
        placeInTheMiddle(window);
    }
    // A dialog is put over its parent only after this, and not at all once it has been moved.
    const bool isPlacedByQt =
        qobject_cast<QDialog*>(window) && !window->testAttribute(Qt::WA_Moved);
    fitOnScreen(window, !isPlacedByQt);
    // A window may settle its size as it is shown, and its frame is known only once it is drawn.
    QTimer::singleShot(0, window, [window] {
        fitOnScreen(window);
        window->setProperty(kShownSizeProperty, window->size());
    });
    window->setProperty(kShownSizeProperty, window->size());
    return false;
}

void WindowPlacement::keepInTheMiddle(QWidget* window)
{
    // A window of a fixed size that grows once it is shown, as its wrapped texts learn their
    // width, stays in the middle, unless the user has moved it meanwhile.
    const QVariant middle = window->property(kMiddleProperty);
    if (window->isVisible() && !isResizable(window) && middle.isValid()
        && (frameCorner(window) - middle.toPoint()).manhattanLength() <= kLeastUserMove)
        moveToTheMiddle(window);
}

void WindowPlacement::keepTitleBarOnScreen(QWidget* window)
{
    const QScreen* screen = screenOf(window);
    if (!screen || !window->isVisible() || !hasKnownFrame(window)
        || window->frameGeometry().top() >= screen->availableGeometry().top())
        return;
    // A window whose size settles once it is mapped can be sent to the screen's corner, its title
    // bar above the screen, where nobody can take hold of it. No user drags it there, so it goes
    // back to the middle, or over its window as Qt puts a dialog.
    if (const QVariant middle = window->property(kMiddleProperty); middle.isValid()) {
        moveFrameTo(window, middle.toPoint());
    } else if (window->parentWidget()) {
        QRect over({}, window->frameGeometry().size());
        over.moveCenter(window->parentWidget()->window()->frameGeometry().center());
        moveFrameTo(window, over.topLeft());
    }
    fitOnScreen(window);
}

void WindowPlacement::restoreSize(QWidget* window)
{
    if (!isResizable(window))
        return;
    static const QRegularExpression format(R"(^(\d+)x(\d+)$)");
    const auto match = format.match(UserDefaults::standard().stringForKey(sizeKey(window)));
    if (match.hasMatch())
        window->resize(QSize(match.captured(1).toInt(), match.captured(2).toInt())
                           .expandedTo(window->minimumSize())
                           .boundedTo(window->maximumSize()));
}

void WindowPlacement::placeInTheMiddle(QWidget* window)
{
    // A dialog is put over its parent by Qt, and a window that was given a place keeps it.
    if (window->parentWidget() || window->testAttribute(Qt::WA_Moved))
        return;
    moveToTheMiddle(window);
}

void WindowPlacement::moveToTheMiddle(QWidget* window)
{
    const QScreen* screen = screenOf(window);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize outside = window->size()
                              .boundedTo(area.size().shrunkBy(frameMargins(window)))
                              .grownBy(frameMargins(window));
    QRect placed({}, outside);
    placed.moveCenter(area.center());
    moveFrameTo(window, placed.topLeft());
    window->setProperty(kMiddleProperty, placed.topLeft());
}

void WindowPlacement::rememberSize(QWidget* window)
{
    const QSize shown = window->property(kShownSizeProperty).toSize();
    if (!isResizable(window) || !shown.isValid() || window->size() == shown)
        return;
    UserDefaults::standard().setValue(sizeKey(window),
                                      QString("%1x%2").arg(window->width()).arg(window->height()));
}

} // namespace orvane
