#pragma once

#include "app/base/Alert.h"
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
    void showFailure(QWidget* window, const QString& reason) const;
    void showAnswer(QWidget* window, Alert alert, Sheet::EndHandler onAnswer = {}) const;

    const QString m_currentVersion;
    bool m_isChecking = false;
    /// A check asked for again and again, as by URL, answers once until its answer is read.
    std::shared_ptr<bool> m_isAnswerShown = std::make_shared<bool>(false);
    GXURLSessionController m_session;
};

} // namespace orvane
