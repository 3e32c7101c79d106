#include "app/widgets/QVITextResizableButton.h"

namespace orvane {

QSize QVITextResizableButton::sizeHint() const
{
    return QPushButton::sizeHint() + QSize(20, 10);
}

} // namespace orvane
