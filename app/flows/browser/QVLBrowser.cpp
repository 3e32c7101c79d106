#include "app/flows/browser/QVLBrowser.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace orvane {

namespace {

constexpr int kColumnWidth = 186;
constexpr int kNarrowestColumn = 100;
constexpr int kDividerWidth = 5;
/// So many columns share the room, however few are open, and each is at least kColumnWidth wide.
constexpr int kLeastColumns = 3;

/// A column with a line at its right edge, which the user drags to resize it. Until then it takes
/// its share of the room that the browser has; afterwards it keeps the width that it was given.
class ResizableColumn : public QWidget {
public:
    explicit ResizableColumn(QWidget* column)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 3, kDividerWidth, 3);
        layout->addWidget(column);
        setMinimumWidth(kColumnWidth);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setCursor(Qt::SplitHCursor);
        column->setCursor(Qt::ArrowCursor);
    }

    QSize sizeHint() const override { return {kColumnWidth, QWidget::sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(width() - 1, 0, 1, height(), palette().midlight());
    }

    void mousePressEvent(QMouseEvent* event) override { m_grip = width() - event->pos().x(); }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        setFixedWidth(std::max(kNarrowestColumn, event->pos().x() + m_grip));
    }

private:
    int m_grip = 0;
};

} // namespace

QVLBrowser::QVLBrowser()
{
    auto* content = new QWidget;
    content->setBackgroundRole(QPalette::Base);
    m_columnLayout = new QHBoxLayout(content);
    m_columnLayout->setContentsMargins({});
    m_columnLayout->setSpacing(0);

    setWidget(content);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
}

void QVLBrowser::load(Item& root, DataSource dataSource, bool hasCheckboxes)
{
    m_dataSource = std::move(dataSource);
    m_hasCheckboxes = hasCheckboxes;
    selectItem(root);
}

void QVLBrowser::unload()
{
    m_selectedItem = nullptr;
    for (BrowserColumn* column : std::as_const(m_columns))
        column->setFolder(nullptr, nullptr);
    setEnabled(false);
}

void QVLBrowser::selectItem(Item& item)
{
    m_selectedItem = &item;
    QList<Item*> way;
    for (Item* step = &item; step; step = step->parent())
        way.prepend(step);

    m_openColumns = int(way.size()) - (item.parent() && !item.isDirectory() ? 1 : 0);
    while (m_columns.size() < m_openColumns)
        addColumn();
    for (int index = 0; index < m_columns.size(); ++index) {
        Item* folder = index < m_openColumns ? way[index] : nullptr;
        m_columns[index]->setFolder(folder, folder ? m_dataSource(*folder) : nullptr);
        m_columns[index]->highlight(way.value(index + 1));
    }
    activateColumn(std::max(0, int(way.size()) - 2));
    showColumns();
}

void QVLBrowser::redrawRows()
{
    for (BrowserColumn* column : std::as_const(m_columns))
        column->viewport()->update();
}

void QVLBrowser::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    if (m_selectedItem)
        showColumns();
}

void QVLBrowser::addColumn()
{
    auto* column = new BrowserColumn(m_hasCheckboxes);
    column->setFocusPolicy(Qt::NoFocus);
    connect(column, &BrowserColumn::picked, this, &QVLBrowser::pick);
    connect(column, &BrowserColumn::descended, this, &QVLBrowser::descend);
    connect(column, &BrowserColumn::checkboxClicked, this, &QVLBrowser::checkboxClicked);
    m_columnLayout->addWidget(new ResizableColumn(column), 1);
    m_columns << column;
}

void QVLBrowser::pick(Item* item)
{
    selectItem(*item);
    emit selectionChanged();
}

void QVLBrowser::descend()
{
    const BrowserColumn* last = m_columns[m_openColumns - 1];
    if (last->folder() == m_selectedItem && last->firstItem())
        pick(last->firstItem());
}

void QVLBrowser::activateColumn(int index)
{
    BrowserColumn* active = m_columns[index];
    for (BrowserColumn* column : std::as_const(m_columns))
        column->setFocusPolicy(column == active ? Qt::StrongFocus : Qt::NoFocus);
    active->setFocus();
    setFocusProxy(active);
    redrawRows();
}

/// The open columns, and empty ones up to kLeastColumns, share the room; where it is too little,
/// the browser scrolls, and the last open column is in view.
void QVLBrowser::showColumns()
{
    const int shown = std::max(m_openColumns, kLeastColumns);
    while (m_columns.size() < shown)
        addColumn();
    for (int index = 0; index < m_columns.size(); ++index)
        m_columns[index]->parentWidget()->setVisible(index < shown);
    m_columnLayout->activate();
    const int room = viewport()->width();
    widget()->resize(std::max(room, widget()->minimumSizeHint().width()), viewport()->height());
    horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
}

} // namespace orvane
