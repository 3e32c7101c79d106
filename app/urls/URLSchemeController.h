#pragma once

#include "app/urls/TransferRequestController.h"

#include <QObject>

namespace orvane {

class DriveRequestController;

/// The one entry for orvane:// URLs: it runs the command that a URL names, and logs one line when
/// there is none or it fails. The application delegate owns it, on the main thread.
class URLSchemeController : public QObject {
public:
    enum class Request { open, quit, restart, update, addretrieve, addarchive, gettapes };
    enum class URLSchemeError { invalidRequest, noVisibleWindow };

    /// All that the commands can do to the rest of the application.
    struct Actions {
        std::function<void()> open;
        std::function<void()> quit;
        std::function<void()> restart;
        std::function<void()> checkForUpdates;
        std::function<bool()> anyVisibleWindow;
        std::function<Result<void>(const URLComponents&)> handleDriveRequest;
        std::function<Result<void>(TransferRequestController::Request, const URLComponents&,
                                   Sender)>
            handleTransferRequest;
    };

    /// What only the application itself can do, which it fills in.
    struct ApplicationActions {
        std::function<void()> open;
        std::function<void()> quit;
        std::function<void()> restart;
        std::function<void()> checkForUpdates;
    };

    /// Both controllers must outlive this one.
    URLSchemeController(ApplicationActions application,
                        const DriveRequestController& driveRequestController,
                        const TransferRequestController& transferRequestController);
    explicit URLSchemeController(Actions actions);

    /// Returns at once; URLs are handled from the main queue, in the order they came. The
    /// completion handler is called after any log line, whatever the outcome.
    void handleWithURL(const QByteArray& url, std::function<void()> completionHandler = {});

private:
    void handle(const QByteArray& url) const;
    Result<void> run(Request request, const URLComponents& components) const;
    Result<void> update() const;
    Result<void> archive(const URLComponents& components) const;

    const Actions m_actions;
};

} // namespace orvane
