#pragma once

#include "app/drives/library/LibraryContents.h"

#include <QWidget>

class QLabel;

namespace orvane {

class ImageView;
class QVLDottedLineBox;
class QVLMailSlotIconView;

/// A storage slot: a frame around the cartridge and its tag, above the slot's name. Only an
/// occupied slot takes the mouse or the focus. Its collection view owns it.
class QVLLibrarySlotItem : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize kSize{80, 104};
    static constexpr QRect kFrameRect{0, 0, 80, 84};

    explicit QVLLibrarySlotItem(QWidget* parent = nullptr);

    const LibraryPlace& place() const { return m_place; }
    void setPlace(const LibraryPlace& place);
    /// Dims the cartridge, and keeps it from being dragged.
    void setBusy(bool isBusy);
    bool isBusy() const { return m_isBusy; }
    /// A cartridge is held above the slot.
    void setDropTarget(bool isDropTarget);

    QVLDottedLineBox* frame() const { return m_frame; }
    ImageView* iconView() const { return m_iconView; }
    QLabel* volumeLabel() const { return m_volumeLabel; }
    QLabel* slotLabel() const { return m_slotLabel; }

signals:
    /// The cartridge was pressed at `grip`, and pulled.
    void dragRequested(QPoint grip);
    /// Space was pressed on the cartridge.
    void moveRequested();

protected:
    virtual void updateFrameForOccupation(bool isOccupied);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent*) override { refresh(); }
    void focusOutEvent(QFocusEvent*) override { refresh(); }

private:
    bool isDraggable() const { return m_place.isOccupied && !m_isBusy; }
    void refresh();

    LibraryPlace m_place;
    bool m_isBusy = false;
    bool m_isDropTarget = false;
    std::optional<QPoint> m_grip;

    QVLDottedLineBox* m_frame;
    ImageView* m_iconView;
    QLabel* m_volumeLabel;
    QLabel* m_slotLabel;
};

/// The drive. It has no frame while it is empty, where its area draws one.
class QVLLibraryDriveSlotItem : public QVLLibrarySlotItem {
    Q_OBJECT

public:
    using QVLLibrarySlotItem::QVLLibrarySlotItem;

protected:
    void updateFrameForOccupation(bool isOccupied) override;
};

/// The import/export slot: dashed, with an eject symbol, while it is empty.
class QVLLibraryMailSlotItem : public QVLLibrarySlotItem {
    Q_OBJECT

public:
    explicit QVLLibraryMailSlotItem(QWidget* parent = nullptr);

protected:
    void updateFrameForOccupation(bool isOccupied) override;

private:
    QVLMailSlotIconView* m_mailSlotIcon;
};

} // namespace orvane
