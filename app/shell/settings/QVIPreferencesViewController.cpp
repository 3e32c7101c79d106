#include "app/shell/settings/QVIPreferencesViewController.h"

#include <QEvent>

namespace orvane {

namespace {

constexpr int kPaneWidth = 540;

bool isDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5F;
}

} // namespace

QVIPreferencesViewController::QVIPreferencesViewController()
    : m_isInDarkMode(isDark(palette()))
{
    setFixedWidth(kPaneWidth);
    setContentsMargins(32, 24, 32, 28);
    setFocusPolicy(Qt::ClickFocus);
}

void QVIPreferencesViewController::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange || m_isInDarkMode == isDark(palette()))
        return;
    m_isInDarkMode = !m_isInDarkMode;
    emit darkModeChanged();
}

void QVIPreferencesViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    endEditing();
}

} // namespace orvane
