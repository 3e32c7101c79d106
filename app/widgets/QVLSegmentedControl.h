#pragma once

#include "app/widgets/ButtonCells.h"

#include <QButtonGroup>

namespace orvane {

/// One label of a QVLSegmentedControl: white when selected, half transparent otherwise.
class QVLSegmentedCell : public ButtonCell {
    Q_OBJECT
public:
    using ButtonCell::ButtonCell;

protected:
    QColor titleColor() const override;
};

/// A row of labels without any bezel, of which one is selected: at first, the first.
class QVLSegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit QVLSegmentedControl(const QStringList& labels, QWidget* parent = nullptr);

    QAbstractButton* segment(int index) const { return m_segments.button(index); }
    int selectedSegment() const { return m_segments.checkedId(); }
    void setSelectedSegment(int index);

signals:
    /// The user chose a segment; setSelectedSegment() does not send it.
    void segmentClicked(int index);

private:
    QButtonGroup m_segments;
};

} // namespace orvane
