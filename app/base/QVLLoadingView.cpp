#include "app/base/QVLLoadingView.h"

#include "app/base/Labels.h"
#include "app/widgets/BusySpinner.h"
#include "app/widgets/QVIActionTextField.h"

#include <QBoxLayout>

namespace orvane {

QVLLoadingView::QVLLoadingView(QWidget* parent)
    : QWidget(parent)
    , m_loadingLabel(makeTitleLabel({}, "loadingLabel"))
    , m_loadingDescription(new QVIActionTextField)
{
    auto* progressIndicator = new BusySpinner;
    progressIndicator->setFixedSize(32, 32);
    progressIndicator->setAnimating(true);

    m_loadingLabel->setAlignment(Qt::AlignCenter);
    m_loadingDescription->setObjectName("loadingDescription");
    m_loadingDescription->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_loadingDescription->setMinimumHeight(36);
    styleAsExplanation(m_loadingDescription);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(60, 20, 60, 20);
    layout->setSpacing(8);
    layout->addStretch();
    layout->addWidget(progressIndicator, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addWidget(m_loadingLabel);
    layout->addWidget(m_loadingDescription);
    layout->addStretch();
}

} // namespace orvane
