#pragma once

#include <QAbstractItemDelegate>
#include <QHash>
#include <QIcon>

namespace orvane {

class QVTLTFSSelectableFileItem;

/// Draws a row of a BrowserColumn: icon, name and, for a folder, an arrow. A name that does not fit
/// is shown whole in a tool tip.
class QVLBrowserCell : public QAbstractItemDelegate {
    Q_OBJECT

public:
    using QAbstractItemDelegate::QAbstractItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    // From the row's left edge.
    virtual int imageOffset() const { return 4; }
    virtual int titleOffset() const { return 22; }

private:
    QRect titleRectForBounds(const QRect& bounds) const;
    QIcon iconOf(const QVTLTFSSelectableFileItem& item) const;

    mutable QHash<QString, QIcon> m_icons;
};

/// The same behind a three-state check box.
class QVLBrowserCheckboxCell : public QVLBrowserCell {
    Q_OBJECT

public:
    using QVLBrowserCell::QVLBrowserCell;

    static QRect checkboxRectForCellFrame(const QRect& frame);
    /// Where a click toggles the box; it is more forgiving than the box itself.
    static QRect hitAreaForCellFrame(const QRect& frame);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    int imageOffset() const override { return 23; }
    int titleOffset() const override { return 45; }
};

} // namespace orvane
