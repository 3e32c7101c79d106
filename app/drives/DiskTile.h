#pragma once

#include "app/drives/QVCSelectableDiskView.h"

class QMenu;

namespace orvane {

class ElidedLabel;
class ImageButton;
class ImageView;

/// What the tiles of drives and of folders share: a picture above a name and a status line, and a
/// menu that opens from a corner button, the right mouse button or the menu key.
class DiskTile : public QVCSelectableDiskView {
    Q_OBJECT

public:
    static constexpr QSize kSize{190, 190};
    static constexpr QSize kImageSize{90, 90};

    explicit DiskTile(QWidget* parent = nullptr);

    // Each part has its getter's name as its object name.
    ImageView* imageView() const { return m_imageView; }
    ElidedLabel* textField() const { return m_textField; }
    ElidedLabel* subTextField() const { return m_subTextField; }
    ImageButton* menuButton() const { return m_menuButton; }
    /// Empty until a subclass fills it.
    QMenu* menu() const { return m_menu; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void showMenu();

    ImageView* m_imageView;
    ElidedLabel* m_textField;
    ElidedLabel* m_subTextField;
    ImageButton* m_menuButton;
    QMenu* m_menu;
};

} // namespace orvane
