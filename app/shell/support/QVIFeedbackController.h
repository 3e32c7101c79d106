#pragma once

#include <QString>

namespace orvane {

/// The ways in which an application lets people write to its makers: the titles of the menu items,
/// and what they open. It keeps no state.
class QVIFeedbackController {
public:
    /// This application's answers.
    static const QVIFeedbackController& classForApp();

    /// Opens a draft in the user's mail program.
    static void sendEmailToAddress(const QString& address, const QString& subject,
                                   const QString& body);

    virtual ~QVIFeedbackController() = default;

    virtual QString feedbackDialogTitle() const = 0;
    virtual bool hideFeedbackDialogMenuItem() const = 0;
    virtual void showFeedbackDialogWithMessage(const QString& message) const = 0;

    // An application has neither of these dialogs unless it says so.

    virtual QString supportDialogTitle() const { return {}; }
    virtual bool hideSupportDialogMenuItem() const { return true; }
    virtual void showSupportDialogWithMessage(const QString&) const {}

    virtual QString bugReportDialogTitle() const { return {}; }
    virtual bool hideBugReportDialogMenuItem() const { return true; }
    virtual void showBugReportDialogWithMessage(const QString&) const {}
};

} // namespace orvane
