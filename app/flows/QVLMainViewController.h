#pragma once

#include "app/base/SlidingStack.h"

namespace orvane {

class QVLMainViewModel;

enum class MainTab { archive, retrieve };

/// The two flows, of which one is shown. The model must outlive it.
class QVLMainViewController : public SlidingStack {
    Q_OBJECT

public:
    /// Begins with the tab that was used last.
    explicit QVLMainViewController(QVLMainViewModel& viewModel);

    MainTab activeTab() const { return static_cast<MainTab>(currentIndex()); }

    /// The flow that is left starts over. Answers whether the tab has changed.
    bool selectTab(MainTab tab, bool animated = false);
};

} // namespace orvane
