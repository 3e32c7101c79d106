#pragma once

#include <QWidget>

#include <memory>

namespace orvane {

/// A view that is always made with its view model, and owns it. Connections whose context is the
/// view end with it, so a view that shows another object is a new view.
template <typename ViewModel, typename View = QWidget>
class QVIViewModelBasedViewController : public View {
public:
    ViewModel& viewModel() const { return *m_viewModel; }

protected:
    explicit QVIViewModelBasedViewController(std::unique_ptr<ViewModel> viewModel)
        : m_viewModel(std::move(viewModel))
    {}

    /// The model's last signals must not reach a view that is half gone.
    ~QVIViewModelBasedViewController() override
    {
        QObject::disconnect(m_viewModel.get(), nullptr, this, nullptr);
    }

private:
    std::unique_ptr<ViewModel> m_viewModel;
};

} // namespace orvane
