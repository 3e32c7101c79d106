#pragma once

#include <QWidget>

namespace orvane {

/// The backdrop of a tile: it follows the pointer, and draws the hover and the selected look.
class QVCSelectableDiskView : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    bool hasMouse() const { return m_hasMouse; }
    bool isSelected() const { return m_isSelected; }
    void setSelected(bool isSelected);
    /// A selectable view shows the pointing hand.
    void setSelectable(bool isSelectable);

signals:
    void hasMouseChanged(bool hasMouse);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHasMouse(bool hasMouse);

    bool m_hasMouse = false;
    bool m_isSelected = false;
    /// The selection changed under the pointer, which holds back the hover look until it leaves.
    bool m_toggleSelected = false;
};

} // namespace orvane
