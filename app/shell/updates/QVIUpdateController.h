#pragma once

#include <memory>
#include <optional>

class QUrl;
class QWidget;

namespace orvane {

/// Looks for a newer version of the application, and only ever when the user asks. It lives on the
/// main thread.
class QVIUpdateController {
public:
    /// This application's controller.
    static std::unique_ptr<QVIUpdateController> updateController();

    virtual ~QVIUpdateController() = default;

    /// The feed of this build's release channel; nothing while no update service is set.
    virtual std::optional<QUrl> appcastURL() const = 0;

    /// Tells the outcome in an alert of `window`.
    virtual void checkForUpdates(QWidget* window) = 0;
};

} // namespace orvane
