#pragma once

#include <QPushButton>

namespace orvane {

/// A push button that leaves more room around its title.
class QVITextResizableButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    QSize sizeHint() const override;
};

} // namespace orvane
