#include "app/widgets/QVLSegmentedControl.h"

#include "app/drawing/Paint.h"

#include <QHBoxLayout>

namespace orvane {

QColor QVLSegmentedCell::titleColor() const
{
    return whiteWithAlpha(isChecked() ? 1 : 0.5);
}

QVLSegmentedControl::QVLSegmentedControl(const QStringList& labels, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->setSpacing(0);
    for (const QString& label : labels) {
        auto* cell = new QVLSegmentedCell(label);
        cell->setCheckable(true);
        m_segments.addButton(cell, row->count());
        row->addWidget(cell);
    }
    setSelectedSegment(0);
    connect(&m_segments, &QButtonGroup::idClicked, this, &QVLSegmentedControl::segmentClicked);
}

void QVLSegmentedControl::setSelectedSegment(int index)
{
    if (QAbstractButton* cell = segment(index))
        cell->setChecked(true);
}

} // namespace orvane
