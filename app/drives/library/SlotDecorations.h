#pragma once

#include "app/widgets/DrawingView.h"

// What marks the mail slot and the drive while they are empty.

namespace orvane {

/// The mail slot's eject symbol.
class QVLMailSlotIconView : public DrawingView {
    Q_OBJECT

public:
    using DrawingView::DrawingView;

protected:
    void draw(Canvas& canvas) override;
};

/// The arrow that invites a cartridge into the drive.
class QVLDriveSlotsIconView : public DrawingView {
    Q_OBJECT

public:
    using DrawingView::DrawingView;

    bool isHighlighted() const { return m_isHighlighted; }
    void setHighlighted(bool isHighlighted);

protected:
    void draw(Canvas& canvas) override;

private:
    bool m_isHighlighted = false;
};

} // namespace orvane
