#pragma once

#include "simulator/tools/ltfs/FileSystem.h"
#include "simulator/tools/ltfs/MountOptions.h"

namespace orvane::sim {

/// The FUSE side of ltfs, from its options to the end of the mount.
class FuseMount {
public:
    FuseMount(ToolSession& session, Medium& medium, const MountOptions& options);
    FuseMount(const FuseMount&) = delete;
    FuseMount& operator=(const FuseMount&) = delete;
    ~FuseMount();

    /// Without -f the process goes into the background here. False when FUSE refuses an option or
    /// the mount point; it has then printed why.
    bool mount();

    /// Serves until the volume is unmounted, a signal comes or the simulator goes.
    void serve();

private:
    bool createSession();
    bool serveRequest();

    ToolSession& m_session;
    Medium& m_medium;
    MountOptions m_options;
    FileSystem m_fileSystem;
    fuse_args m_arguments{};
    fuse_cmdline_opts m_commandLine{};
    fuse_session* m_fuse = nullptr;
    fuse_buf m_request{};
};

} // namespace orvane::sim
