#include "app/base/DocumentationTopic.h"

#include "platform/Desktop.h"
#include "platform/Places.h"
#include "platform/Services.h"

#include <QDir>

#include <array>
#include <iostream>

namespace orvane {

namespace {

constexpr std::array kPathComponents{"deep-recovery", "archiving", "connect", "installation"};

/// The build tree has the pages at the same place, relative to the program, as an installation.
QDir helpFolder()
{
    return QDir::cleanPath(QString::fromStdString(places::programFolder())
                           + "/../share/orvane/help");
}

} // namespace

std::optional<DocumentationTopic> documentationTopicFromRawValue(int value)
{
    if (value < 0 || value >= std::ssize(kPathComponents))
        return std::nullopt;
    return static_cast<DocumentationTopic>(value);
}

std::optional<QUrl> orvaneBaseURL()
{
    const auto site = serviceAddress(Service::documentation);
    return site ? std::optional(appendingPath(*site, "app/orvane")) : std::nullopt;
}

QUrl orvaneURLForTopic(DocumentationTopic topic)
{
    const QString component = kPathComponents.at(static_cast<std::size_t>(topic));
    if (const auto base = orvaneBaseURL())
        return appendingPath(*base, component);
    return QUrl::fromLocalFile(helpFolder().filePath(component + ".html"));
}

void openOrvaneURLForTopic(DocumentationTopic topic)
{
    const QUrl page = orvaneURLForTopic(topic);
    std::cout << "Will open Orvane documentation URL: "
              << page.toString(QUrl::RemoveUserInfo).toStdString() << "..." << std::endl;
    desktop::openUrl(page);
}

} // namespace orvane
