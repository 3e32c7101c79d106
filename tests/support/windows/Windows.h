#pragma once

#include "app/base/AlertSheet.h"
#include "tests/support/Testing.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

// Using real windows as a person would. Each of these waits for what it needs to appear, and throws
// when that does not happen, which ends the test with the reason.

namespace orvane::test {

/// Serves the event loop until `condition` holds; `what` is for the exception.
void waitFor(const QString& what, const std::function<bool()>& condition);

/// The visible widgets of that class below `root`, or in any window. An empty name matches all.
QList<QWidget*> visibleWidgets(const QMetaObject& type, const QString& objectName, QWidget* root);

template <typename Widget = QWidget>
QList<Widget*> findAll(const QString& objectName = {}, QWidget* root = nullptr)
{
    QList<Widget*> found;
    for (QWidget* widget : visibleWidgets(Widget::staticMetaObject, objectName, root))
        found << static_cast<Widget*>(widget);
    return found;
}

template <typename Widget = QWidget>
Widget* find(const QString& objectName = {}, QWidget* root = nullptr)
{
    waitFor(QString("a visible %1 %2").arg(Widget::staticMetaObject.className(), objectName),
            [&] { return !findAll<Widget>(objectName, root).isEmpty(); });
    return findAll<Widget>(objectName, root).first();
}

/// Clicks with the mouse, once the widget is visible and enabled.
void click(QWidget* widget);

/// Clicks the button with this title or object name, passing over windows that a sheet blocks.
void clickButton(const QString& titleOrName, QWidget* root = nullptr);

/// Whether a visible label or button contains the text.
bool showsText(const QString& text, QWidget* root = nullptr);
void waitForText(const QString& text, QWidget* root = nullptr);

/// The alert on screen whose message contains the text.
AlertSheet* findAlert(const QString& message = {});

/// Saves `<name>.png` into the folder that ORVANE_SCREENSHOTS names; without that it does nothing.
void saveScreenshot(QWidget* window, const QString& name);

} // namespace orvane::test
