#include "app/urls/URLSchemeController.h"

#include "app/urls/DriveRequestController.h"
#include "platform/Queues.h"

#include <QApplication>
#include <QWidget>

namespace orvane {

namespace {

using Request = URLSchemeController::Request;
using Transfer = TransferRequestController::Request;

constexpr std::pair<const char*, Request> kRequestsByHost[] = {
    {"open", Request::open},
    {"quit", Request::quit},
    {"restart", Request::restart},
    {"update", Request::update},
    {"addretrieve", Request::addretrieve},
    {"addarchive", Request::addarchive},
    {"gettapes", Request::gettapes},
};

std::optional<Request> requestIn(const URLComponents& components)
{
    if (components.scheme.toLower() != "orvane")
        return std::nullopt;
    for (const auto& [host, request] : kRequestsByHost) {
        if (components.host.toLower() == QByteArray(host))
            return request;
    }
    return std::nullopt;
}

Sender senderOf(const URLComponents& components)
{
    const auto namesFinder = [](const URLComponents::QueryItem& item) {
        return item.name == "source" && item.value == QByteArray("finder");
    };
    return std::ranges::any_of(components.queryItems, namesFinder) ? Sender::finder
                                                                   : Sender::terminal;
}

auto refuse(URLSchemeController::URLSchemeError code, const QString& description)
{
    return failure({.domain = "URLSchemeError", .code = int(code), .description = description});
}

} // namespace

URLSchemeController::URLSchemeController(ApplicationActions application,
                                         const DriveRequestController& driveRequestController,
                                         const TransferRequestController& transferRequestController)
    : m_actions{
        .open = std::move(application.open),
        .quit = std::move(application.quit),
        .restart = std::move(application.restart),
        .checkForUpdates = std::move(application.checkForUpdates),
        .anyVisibleWindow =
            [] {
                return std::ranges::any_of(QApplication::topLevelWidgets(), &QWidget::isVisible);
            },
        .handleDriveRequest =
            [&](const URLComponents& components) {
                return driveRequestController.handle(components);
            },
        .handleTransferRequest =
            [&](Transfer kind, const URLComponents& components, Sender sender) {
                return kind == Transfer::archive
                           ? transferRequestController.archive(components, sender)
                           : transferRequestController.retrieve(components, sender);
            },
    }
{}

URLSchemeController::URLSchemeController(Actions actions)
    : m_actions(std::move(actions))
{}

void URLSchemeController::handleWithURL(const QByteArray& url,
                                        std::function<void()> completionHandler)
{
    bindToMain(this, [this, url, completionHandler = std::move(completionHandler)] {
        handle(url);
        if (completionHandler)
            completionHandler();
    })();
}

void URLSchemeController::handle(const QByteArray& url) const
{
    const auto components = URLComponents::parse(url);
    const auto request = components ? requestIn(*components) : std::nullopt;
    if (!request)
        return logURLSchemeMessage("unknown URL " + QString::fromUtf8(url));

    if (const auto result = run(*request, *components); !result)
        logURLSchemeMessage(QString::fromUtf8(components->host.toLower())
                            + " failed: " + result.error().description);
}

Result<void> URLSchemeController::run(Request request, const URLComponents& components) const
{
    switch (request) {
    case Request::open: m_actions.open(); break;
    case Request::quit: m_actions.quit(); break;
    case Request::restart: m_actions.restart(); break;
    case Request::update: return update();
    case Request::addretrieve:
        return m_actions.handleTransferRequest(Transfer::retrieve, components,
                                               senderOf(components));
    case Request::addarchive: return archive(components);
    case Request::gettapes: return m_actions.handleDriveRequest(components);
    }
    return {};
}

Result<void> URLSchemeController::update() const
{
    if (!m_actions.anyVisibleWindow())
        return refuse(URLSchemeError::noVisibleWindow, "no visible window");
    m_actions.checkForUpdates();
    return {};
}

Result<void> URLSchemeController::archive(const URLComponents& components) const
{
    const Sender sender = senderOf(components);
    if (sender == Sender::finder)
        return refuse(URLSchemeError::invalidRequest,
                      "invalid request addarchive for sender " + senderName(sender));
    return m_actions.handleTransferRequest(Transfer::archive, components, sender);
}

} // namespace orvane
