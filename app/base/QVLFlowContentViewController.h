#pragma once

#include "app/base/QVLFlowItemViewModel.h"

#include <QWidget>

namespace orvane {

/// The view of one step of a flow. Its model belongs to the flow's model and outlives it; the view
/// follows the model's signals, also when the flow starts over.
template <std::derived_from<QVLFlowItemViewModel> ViewModel>
class QVLFlowContentViewController : public QWidget {
public:
    ViewModel& viewModel() const { return m_viewModel; }

protected:
    explicit QVLFlowContentViewController(ViewModel& viewModel)
        : m_viewModel(viewModel)
    {}

private:
    ViewModel& m_viewModel;
};

} // namespace orvane
