#pragma once

#include "app/widgets/BackgroundViews.h"

namespace orvane {

class QVLSegmentedControl;

/// The strip at the top of the main window: the tabs, the catalogue button and the ribbons.
class MainToolbar : public QVIToolbarView {
    Q_OBJECT

public:
    explicit MainToolbar(bool showsRibbons);

    QVLSegmentedControl* tabSegmentedControl() const { return m_tabSegmentedControl; }

signals:
    void catalogButtonPressed();

private:
    QVLSegmentedControl* m_tabSegmentedControl;
};

} // namespace orvane
