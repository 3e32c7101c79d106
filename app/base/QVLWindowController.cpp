#include "app/base/QVLWindowController.h"

#include "app/base/Labels.h"
#include "app/widgets/BackgroundViews.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QShortcut>

namespace orvane {

namespace {
constexpr int kToolbarHeight = 44;
}

QVLWindowController::QVLWindowController(const QString& title)
    : m_toolbar(new QHBoxLayout)
    , m_mainContentView(new QVBoxLayout(this))
{
    setWindowTitle(title);
    new QShortcut(QKeySequence::Close, this, this, &QWidget::close);

    auto* strip = new QVIToolbarView;
    strip->setFixedHeight(kToolbarHeight);
    strip->setLayout(m_toolbar);
    m_toolbar->setContentsMargins(16, 0, 12, 0);
    m_toolbar->setSpacing(8);
    m_toolbar->addWidget(makeTitleLabel(title, "toolbarTitle"), 1);

    m_mainContentView->setContentsMargins({});
    m_mainContentView->setSpacing(0);
    m_mainContentView->addWidget(strip);
}

void QVLWindowController::setContentView(QWidget* view)
{
    m_mainContentView->addWidget(view, 1);
}

void QVLWindowController::addToolbarItem(QWidget* item)
{
    m_toolbar->addWidget(item);
}

void QVLWindowController::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel))
        close();
    else
        QWidget::keyPressEvent(event);
}

void showWindow(QWidget* window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace orvane
