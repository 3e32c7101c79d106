#pragma once

#include "app/shell/logs/QVIOutlineViewNode.h"

#include <QTreeWidget>

namespace orvane {

/// The rows of the transfer-log outline and their context menu.
class QVLOutlineView : public QTreeWidget {
    Q_OBJECT

public:
    QVLOutlineView();

    /// Replaces all rows without a signal. Open folders stay open and the list keeps its place; the
    /// selection keeps its position rather than its file, and begins on the first row.
    void setNodes(const std::vector<QVIOutlineViewNode>& nodes);

    std::vector<std::string> selectedPaths() const;

    /// Moves the selection up a row if it is on the row that was trashed, or on the last.
    void selectNextAvailableRow(const std::string& trashedPath);

signals:
    void showInFileManagerChosen(const std::string& path);
    void moveToTrashChosen(const std::string& path);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QTreeWidgetItem* makeRow(const QVIOutlineViewNode& node) const;
    QList<int> selectionIndexPath() const;
    void setSelectionIndexPath(const QList<int>& indexPath);

    const QIcon m_folderIcon;
    const QIcon m_fileIcon;
};

} // namespace orvane
