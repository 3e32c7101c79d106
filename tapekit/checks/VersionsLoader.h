#pragma once

#include "platform/Download.h"
#include "platform/Files.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Places.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace orvane {

/// Fetches a manifest, and keeps the last good one in the cache folder to fall back on.
template <typename Document>
class VersionsLoader {
public:
    using Handler = std::function<void(std::optional<Document>)>;

    /// Without an address the cache answers at once; otherwise a background thread does.
    static void fetchVersions(const std::optional<QUrl>& address, const std::string& filename,
                              Handler onCompletion)
    {
        const std::string cacheFile = joinPath(places::cacheFolder(), filename);
        if (!address)
            return onCompletion(readCachedVersions(cacheFile));

        downloadToTemporaryFile(
            *address, kPatience, kLargestManifest, [=](const Result<std::string>& file) {
                const auto fresh = file ? moveAndDecode(*file, cacheFile) : std::nullopt;
                onCompletion(fresh ? fresh : readCachedVersions(cacheFile));
            });
    }

    static std::optional<Document> readCachedVersions(const std::string& cacheFile)
    {
        return decode(readFile(cacheFile).value_or(""));
    }

    /// Only a document that decodes replaces the cached one, and it counts even if that fails.
    static std::optional<Document> moveAndDecode(const std::string& file,
                                                 const std::string& cacheFile)
    {
        const std::string body = readFile(file).value_or("");
        const auto document = decode(body);
        if (document && createDirectories(parentPath(cacheFile))) {
            if (const auto written = writeFileAtomically(cacheFile, body); !written)
                systemLog("VersionsLoader can't cache a manifest: " + written.error().toString());
        }
        return document;
    }

private:
    static constexpr auto kPatience = 10s;
    static constexpr qint64 kLargestManifest = kMebibyte;

    static std::optional<Document> decode(const std::string& body)
    {
        return Document::fromJson(
            QJsonDocument::fromJson(QByteArray::fromStdString(body)).object());
    }
};

} // namespace orvane
