#include "tests/support/windows/Windows.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

namespace orvane::test {

namespace {

/// Long enough for a slide or a bar to come to rest.
constexpr int kSettleMilliseconds = 400;

bool isBlockedBySheet(QWidget* widget)
{
    return !findAll<Sheet>({}, widget->window()).isEmpty();
}

QStringList visibleTexts(QWidget* root)
{
    QStringList texts;
    for (const QLabel* label : findAll<QLabel>({}, root))
        texts << label->text();
    for (const QAbstractButton* button : findAll<QAbstractButton>({}, root))
        texts << button->text();
    texts.removeAll(QString());
    return texts;
}

} // namespace

void waitFor(const QString& what, const std::function<bool()>& condition)
{
    if (waitUntil(condition))
        return;
    const QString message = QString("Waited in vain for %1. On screen: %2")
                                .arg(what, visibleTexts(nullptr).join(" | "));
    throw std::runtime_error(message.toStdString());
}

QList<QWidget*> visibleWidgets(const QMetaObject& type, const QString& objectName, QWidget* root)
{
    QList<QWidget*> widgets;
    if (root) {
        widgets = root->findChildren<QWidget*>();
    } else {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->parentWidget())
                widgets << window << window->findChildren<QWidget*>();
        }
    }
    widgets.removeIf([&](const QWidget* widget) {
        return !widget->isVisible() || !type.cast(widget)
               || (!objectName.isEmpty() && widget->objectName() != objectName);
    });
    return widgets;
}

void click(QWidget* widget)
{
    const QPointer<QWidget> target = widget;
    waitFor(widget->objectName() + " to be usable",
            [&] { return target && target->isVisible() && target->isEnabled(); });
    // A check box answers only on its box and its title, which begin at the left.
    const bool isCheckBox = widget->inherits("QCheckBox") || widget->inherits("QRadioButton");
    QTest::mouseClick(widget, Qt::LeftButton, {},
                      isCheckBox ? QPoint(8, widget->height() / 2) : QPoint());
}

void clickButton(const QString& titleOrName, QWidget* root)
{
    QAbstractButton* found = nullptr;
    waitFor("the button " + titleOrName, [&] {
        for (QAbstractButton* button : findAll<QAbstractButton>({}, root)) {
            const bool matches =
                button->text() == titleOrName || button->objectName() == titleOrName;
            if (!found && matches && button->isEnabled() && !isBlockedBySheet(button))
                found = button;
        }
        return found != nullptr;
    });
    click(found);
}

bool showsText(const QString& text, QWidget* root)
{
    return !visibleTexts(root).filter(text).isEmpty();
}

void waitForText(const QString& text, QWidget* root)
{
    waitFor("the text " + text, [&] { return showsText(text, root); });
}

AlertSheet* findAlert(const QString& message)
{
    AlertSheet* found = nullptr;
    waitFor("the alert " + message, [&] {
        for (AlertSheet* sheet : findAll<AlertSheet>()) {
            if (sheet->alert().messageText.contains(message))
                found = sheet;
        }
        return found != nullptr;
    });
    return found;
}

void saveScreenshot(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("ORVANE_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    const QPointer<QWidget> shown = window;
    QTest::qWait(kSettleMilliseconds);
    if (!shown || !QDir().mkpath(folder) || !shown->grab().save(folder + '/' + name + ".png"))
        throw std::runtime_error("Could not save the screenshot " + name.toStdString());
}

} // namespace orvane::test
