#pragma once

#include "platform/Error.h"

#include <QUrl>

#include <functional>
#include <string>
#include <vector>

/// Requests to the user's desktop. Any thread may make them, and only moveToTrash() waits. Where
/// the desktop cannot carry out a request, the failure handler hears of it.
namespace orvane::desktop {

/// What the desktop could not open or show, and why.
struct Failure {
    QString target; ///< The path or address, as the user could open it by hand.
    QString reason;
};

/// Called on a thread of its own. One handler serves the whole run; without one, failures go to the
/// system log only.
void setFailureHandler(std::function<void(const Failure&)> handler);

/// Opens the address in the application that the user has chosen for it.
void openUrl(const QUrl& address);
void openPath(const std::string& path);

/// Shows the item in the file manager; failing that, opens the folder that holds it.
void reveal(const std::string& path);

/// Never deletes: where there is no trash, this fails.
Result<void> moveToTrash(const std::string& path);

struct MailDraft {
    QString recipient;
    QString subject;
    QString body;
    std::vector<std::string> attachments;
};

void composeMail(const MailDraft& draft);

/// Asks the login manager to restart the computer; it may want a password first.
void requestReboot();

} // namespace orvane::desktop
