#include "tests/support/windows/KeyboardWalk.h"

#include "tests/support/windows/Windows.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>

namespace orvane::test {

namespace {

/// A widget of our own gives itself away by the hand that it shows under the mouse.
bool isControl(const QWidget* widget)
{
    const Qt::CursorShape cursor = widget->cursor().shape();
    const bool showsHand = widget->testAttribute(Qt::WA_SetCursor)
                           && (cursor == Qt::PointingHandCursor || cursor == Qt::OpenHandCursor);
    return showsHand || qobject_cast<const QAbstractButton*>(widget)
           || qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget)
           || qobject_cast<const QPlainTextEdit*>(widget);
}

/// Tab stops at one button of a group; the arrow keys lead to the others.
bool isReached(QWidget* control, const QList<QWidget*>& stops)
{
    const auto* button = qobject_cast<QAbstractButton*>(control);
    if (!button || !button->group())
        return stops.contains(control);
    return std::ranges::any_of(button->group()->buttons(),
                               [&](QWidget* member) { return stops.contains(member); });
}

QString nameOf(const QWidget* widget)
{
    return QString("%1 \"%2\"").arg(widget->metaObject()->className(), widget->objectName());
}

bool showsItsFocus(QWidget* stop)
{
    stop->setFocus(Qt::TabFocusReason);
    const QImage focused = stop->grab().toImage();
    stop->clearFocus();
    return stop->grab().toImage() != focused;
}

QWidget* pressTab(QWidget* window)
{
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Tab);
    return window->focusWidget();
}

} // namespace

QStringList keyboardFaultsOf(QWidget* window)
{
    const QPointer<QWidget> focusBefore = window->focusWidget();
    QApplication::setActiveWindow(window);

    QList<QWidget*> stops;
    for (QWidget* stop = pressTab(window); stop && !stops.contains(stop); stop = pressTab(window))
        stops << stop;

    QStringList faults;
    for (QWidget* stop : std::as_const(stops)) {
        if (stops.size() > 1 && !showsItsFocus(stop))
            faults << nameOf(stop) + " does not show the focus";
    }
    for (QWidget* widget : findAll({}, window)) {
        const bool isUsable = widget->isEnabled() && widget->window() == window;
        if (isUsable && isControl(widget) && !isReached(widget, stops))
            faults << nameOf(widget) + " cannot be reached with Tab";
    }

    window->setAttribute(Qt::WA_KeyboardFocusChange, false);
    if (focusBefore)
        focusBefore->setFocus();
    return faults;
}

} // namespace orvane::test
