#pragma once

#include "app/base/QVLLoadingView.h"
#include "platform/Clock.h"

namespace orvane {

/// What the main window shows while it has no drive, and while the application quits.
class ApplicationBusyView : public QVLLoadingView {
    Q_OBJECT

public:
    /// After a while, it also says how to look for the drive.
    void showLookingForDevices();
    void showQuitting();

private:
    void showHint();
    void loadingViewAction();

    DelayedWork m_hint;
};

} // namespace orvane
