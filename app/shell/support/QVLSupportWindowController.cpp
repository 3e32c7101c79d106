#include "app/shell/support/QVLSupportWindowController.h"

#include "app/shell/support/QVLSupportViewController.h"

#include <QBoxLayout>
#include <QShortcut>

namespace orvane {

QVLSupportWindowController::QVLSupportWindowController(const QVariantMap& userSettings)
{
    auto* supportViewController =
        new QVLSupportViewController(std::make_unique<QVLSupportViewModel>(userSettings));
    m_supportViewModel = &supportViewController->viewModel();
    connect(m_supportViewModel, &QVLSupportViewModel::completed, this, &QWidget::close);
    new QShortcut(QKeySequence::Close, this, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(supportViewController);

    setWindowTitle(tr("Contact Support"));
    setMinimumSize(500, 500);
    resize(540, 500);
}

void QVLSupportWindowController::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (m_supportViewModel->emailBusy())
        connect(m_supportViewModel, &QVLSupportViewModel::emailBusyChanged, this,
                &QObject::deleteLater);
    else
        deleteLater();
}

} // namespace orvane
