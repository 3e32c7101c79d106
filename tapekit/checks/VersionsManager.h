#pragma once

#include "platform/Queues.h"
#include "platform/Services.h"
#include "tapekit/checks/FirmwareVersions.h"
#include "tapekit/checks/Versions.h"
#include "tapekit/checks/VersionsLoader.h"

#include <mutex>

namespace orvane {

/// Holds one manifest: the server's, else the cached one, else the built-in one. Any thread may
/// read it, and it may go while a load is pending.
template <typename Document>
class ManifestManager {
public:
    enum class State { initial, loading, ready };

    State state() const
    {
        const std::scoped_lock lock(m_shared->mutex);
        return m_shared->state;
    }

    /// Nothing until a load has ended.
    std::optional<Document> versions() const
    {
        const std::scoped_lock lock(m_shared->mutex);
        return m_shared->document;
    }

    /// The handler runs through the main queue, after the state has become ready.
    void load(std::function<void(Document)> onCompletion = {})
    {
        m_shared->set(State::loading, std::nullopt);
        const auto host = serviceAddress(Service::manifests);
        VersionsLoader<Document>::fetchVersions(
            host ? std::optional(appendingPath(*host, Document::kPath)) : std::nullopt,
            Document::kCacheFileName,
            [shared = m_shared, onCompletion](const std::optional<Document>& loaded) {
                const Document document = loaded.value_or(Document::fallback());
                shared->set(State::ready, document);
                if (onCompletion)
                    runOnMain([=] { onCompletion(document); });
            });
    }

private:
    struct Shared {
        void set(State newState, std::optional<Document> newDocument)
        {
            const std::scoped_lock lock(mutex);
            state = newState;
            document = std::move(newDocument);
        }

        std::mutex mutex;
        State state = State::initial;
        std::optional<Document> document;
    };

    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};

using VersionsManager = ManifestManager<Versions>;
using FirmwareVersionsManager = ManifestManager<FirmwareVersions>;

} // namespace orvane
