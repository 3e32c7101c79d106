#include "app/shell/settings/PreferencesWindowController.h"

#include "app/base/QVLWindowController.h"
#include "app/drawing/Paint.h"
#include "app/shell/settings/QVIPreferencesViewController.h"
#include "app/widgets/BackgroundViews.h"
#include "app/widgets/Keyboard.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>

namespace orvane {

namespace {

/// A pane's image above its label, on a plate while the pane is selected.
class ToolbarItem : public QAbstractButton {
public:
    explicit ToolbarItem(const QVIPreferencesViewController& pane)
    {
        setObjectName(pane.identifier());
        setIcon(pane.toolbarItemImage());
        setText(pane.toolbarItemLabel());
        setFont(systemFont(smallSystemFontSize));
        setCheckable(true);
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(72, 58);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        constexpr int cornerRadius = 6;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isChecked() || isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(whiteWithAlpha(0.1));
            painter.drawRoundedRect(rect(), cornerRadius, cornerRadius);
        }
        painter.setOpacity(isChecked() ? 1 : 0.7);
        icon().paint(&painter, QRect(0, 5, width(), 32));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect().adjusted(0, 0, 0, -5), Qt::AlignHCenter | Qt::AlignBottom, text());
        painter.end();
        drawFocusRing(this, cornerRadius);
    }
};

} // namespace

PreferencesWindowController::PreferencesWindowController(QList<QVIPreferencesViewController*> panes,
                                                         const QString& title)
    : m_panes(std::move(panes))
    , m_toolbarItems(new QButtonGroup(this))
{
    setWindowTitle(title);
    new QShortcut(QKeySequence::Close, this, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(makeToolbar());
    for (QWidget* pane : m_panes)
        layout->addWidget(pane);

    connect(m_toolbarItems, &QButtonGroup::idClicked, this,
            &PreferencesWindowController::selectPane);
    selectPane(0);
}

void PreferencesWindowController::showPreferences(const QVariantMap& userInfo)
{
    const auto pane = std::ranges::find(m_panes, userInfo.value(kControllerKey).toString(),
                                        &QVIPreferencesViewController::identifier);
    if (pane != m_panes.end()) {
        (*pane)->setCallInfo(userInfo);
        (*pane)->updateUI();
        selectPane(static_cast<int>(pane - m_panes.begin()));
    }
    showWindow(this);
}

void PreferencesWindowController::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel))
        close();
    else
        QWidget::keyPressEvent(event);
}

QWidget* PreferencesWindowController::makeToolbar()
{
    auto* toolbar = new QVIToolbarView;
    auto* layout = new QHBoxLayout(toolbar);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);
    layout->addStretch();
    for (int index = 0; index < m_panes.size(); ++index) {
        auto* item = new ToolbarItem(*m_panes[index]);
        m_toolbarItems->addButton(item, index);
        layout->addWidget(item);
    }
    layout->addStretch();
    return toolbar;
}

void PreferencesWindowController::selectPane(int index)
{
    m_toolbarItems->button(index)->setChecked(true);
    for (QWidget* pane : m_panes) {
        if (pane != m_panes[index])
            pane->hide();
    }
    m_panes[index]->show();
}

} // namespace orvane
