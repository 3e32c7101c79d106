#pragma once

#include "platform/Directory.h"
#include "platform/Error.h"

#include <future>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace orvane::catalog {

using SharedFolder = std::shared_ptr<const Directory>;

/// Fills folders of a catalogue, made empty, from the folders of the same place in another one:
/// every folder below made anew, every file and link a hard link to the other's. An element must
/// therefore be replaced in either, never changed in place, for the change to stay there.
class CatalogClone {
public:
    /// The folder `name` in `to`, made empty, is to hold what `name` in `from` holds, and to get
    /// the times of `status` once it does.
    void add(SharedFolder from, SharedFolder to, std::string name, const struct stat& status);

    bool empty() const { return m_folders.empty(); }

    /// Fills the folders on several threads, a folder at a time, and returns once all is made or
    /// `stop` is asked for. Fails when any element could not be made, or on the stop, and leaves
    /// what it made.
    Result<void> run(const std::stop_token& stop = {}) &&;

    struct Folder {
        SharedFolder from;
        SharedFolder to;
        std::string name;
        struct stat status {};
    };

private:
    std::vector<Folder> m_folders;
};

/// Catalogue work that goes on after the call that began it. Waiting gives its result; one that
/// was never begun has succeeded. Copies share the same work.
class PendingCatalog {
public:
    PendingCatalog() = default;
    explicit PendingCatalog(std::shared_future<Result<void>> work)
        : m_work(std::move(work))
    {}

    Result<void> wait() const { return m_work.valid() ? m_work.get() : Result<void>(); }

private:
    std::shared_future<Result<void>> m_work;
};

} // namespace orvane::catalog
