#include "app/shell/console/QVLProgressWindowController.h"

#include "app/base/Labels.h"
#include "app/widgets/BusySpinner.h"

#include <QBoxLayout>

namespace orvane {

QVLProgressWindowController::QVLProgressWindowController(const QString& text)
{
    auto* progressIndicator = new BusySpinner;
    progressIndicator->setFixedSize(20, 20);
    progressIndicator->setAnimating(true);

    auto* box = new QHBoxLayout(this);
    box->setSizeConstraint(QLayout::SetFixedSize);
    box->setContentsMargins(32, 28, 36, 28);
    box->setSpacing(12);
    box->addWidget(progressIndicator);
    box->addWidget(makeLabel(text, "informativeText"));
}

} // namespace orvane
