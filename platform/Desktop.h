#pragma once

#include "platform/Error.h"

#include <QUrl>

#include <string>
#include <vector>

/// Requests to the user's desktop. Any thread may make them; only moveToTrash() waits, and all are
/// quiet where there is no desktop or no bus.
namespace orvane::desktop {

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
