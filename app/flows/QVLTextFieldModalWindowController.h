#pragma once

#include "app/base/AlertSheet.h"
#include "app/flows/QVLTextFieldModalViewModel.h"

namespace orvane {

/// The sheet that answers a warning with one line of text, such as the label of a media pool.
class QVLTextFieldModalWindowController : public AlertSheet {
    Q_OBJECT

public:
    explicit QVLTextFieldModalWindowController(QVLTextFieldModalViewModel viewModel);

    const QVLTextFieldModalViewModel& viewModel() const { return m_viewModel; }

private:
    QVLTextFieldModalViewModel m_viewModel;
};

} // namespace orvane
