#include "app/shell/updates/UpdateFeed.h"

#include "platform/ReleaseChannel.h"
#include "platform/Services.h"

#include <QRegularExpression>
#include <QVersionNumber>
#include <QXmlStreamReader>

namespace orvane {

namespace {

auto rankOf(const QString& version)
{
    static const QRegularExpression lastNumber(R"(\d+$)");
    qsizetype suffixIndex = 0;
    const QVersionNumber numbers = QVersionNumber::fromString(version, &suffixIndex).normalized();
    const QString suffix = version.mid(suffixIndex);
    return std::tuple(numbers, releaseChannelOf(suffix),
                      lastNumber.match(suffix).captured().toInt());
}

std::optional<Release> readItem(QXmlStreamReader& xml)
{
    Release release;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"version")
            release.version = xml.readElementText().trimmed();
        else if (xml.name() == u"link")
            release.downloadPage = xml.readElementText().trimmed();
        else
            xml.skipCurrentElement();
    }
    // The link is opened, so a feed must not be able to name a file, another program's scheme or
    // a service of this computer or its network.
    if (QVersionNumber::fromString(release.version).isNull()
        || !isPublicWebAddress(release.downloadPage))
        return std::nullopt;
    return release;
}

} // namespace

std::optional<Release> newestReleaseIn(const QByteArray& feed)
{
    std::optional<Release> newest;
    QXmlStreamReader xml(feed);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"item")
            continue;
        const auto release = readItem(xml);
        if (release && (!newest || isOlderVersion(newest->version, release->version)))
            newest = release;
    }
    return xml.hasError() ? std::nullopt : newest;
}

bool isOlderVersion(const QString& version, const QString& other)
{
    return rankOf(version) < rankOf(other);
}

} // namespace orvane
