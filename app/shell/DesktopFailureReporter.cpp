#include "app/shell/DesktopFailureReporter.h"

#include "app/base/AlertSheet.h"
#include "platform/Log.h"
#include "platform/Queues.h"

#include <QApplication>
#include <QFileInfo>
#include <QUrl>

namespace orvane {

namespace {

/// A file by its name, a page by its site.
QString shortName(const QString& target)
{
    if (target.startsWith('/'))
        return QFileInfo(target).fileName();
    const QUrl address(target);
    return address.host().isEmpty() ? target : address.host();
}

} // namespace

DesktopFailureReporter::DesktopFailureReporter(QWidget& mainWindow)
    : m_mainWindow(mainWindow)
{
    desktop::setFailureHandler(
        bindToMain(this, [this](const desktop::Failure& failure) { report(failure); }));
}

DesktopFailureReporter::~DesktopFailureReporter()
{
    desktop::setFailureHandler(nullptr);
}

void DesktopFailureReporter::report(const desktop::Failure& failure)
{
    sendLogMessage(QString("Could not open %1: %2").arg(failure.target, failure.reason));
    if (m_shownTargets.contains(failure.target))
        return;
    m_shownTargets.insert(failure.target);

    // A sheet waits for the window it belongs to.
    QWidget* window = QApplication::activeWindow();
    while (qobject_cast<Sheet*>(window) && window->parentWidget())
        window = window->parentWidget()->window();
    if (!window || !window->isVisible() || qobject_cast<Sheet*>(window))
        window = &m_mainWindow;
    showAlert(window,
              {.messageText = tr("The desktop could not open “%1”").arg(shortName(failure.target)),
               .informativeText = tr("You can open it yourself. It is at:\n%1\n\n%2")
                                      .arg(failure.target, failure.reason)},
              [self = QPointer(this), target = failure.target](int) {
                  if (self)
                      self->m_shownTargets.remove(target);
              });
}

} // namespace orvane
