#pragma once

#include "app/shell/support/requests/GXURLSessionController.h"
#include "app/shell/updates/QVIUpdateController.h"
#include "app/shell/updates/UpdateFeed.h"

namespace orvane {

/// Reads the channel's feed and offers the download page of a newer version. It downloads, installs
/// and runs nothing.
class ORVUpdateController final : public QVIUpdateController {
    Q_DECLARE_TR_FUNCTIONS(ORVUpdateController)

public:
    explicit ORVUpdateController(QString currentVersion);

    std::optional<QUrl> appcastURL() const override;
    void checkForUpdates(QWidget* window) override;

private:
    void showOutcome(QWidget* window, const Result<HTTPResponse>& response) const;
    void offer(QWidget* window, const Release& release) const;
    static void showFailure(QWidget* window, const QString& reason);

    const QString m_currentVersion;
    bool m_isChecking = false;
    GXURLSessionController m_session;
};

} // namespace orvane
