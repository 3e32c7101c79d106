#pragma once

#include "engine/record/TransferPreferences.h"
#include "tests/support/Testing.h"
#include "tests/support/transfers/TransferRig.h"

namespace orvane::test {

/// For tests that run whole transfers on the simulator, with the factory's settings: so an archive
/// ejects its tape, unless keepTapesMounted().
class TransferFixture : public testing::Test {
protected:
    using State = QVLTransferState;
    using Files = SimulatedLibrary::Files;
    using Paths = TransferRig::Paths;

    static inline const QString kTape = "SIM001L8";

    void SetUp() override { REQUIRE_FUSE(); }

    void start(const sim::LibraryDescription& description) { m_rig.emplace(description); }

    /// One drive, in which kTape is mounted as "Demo" with these files.
    void startWithTape(const Files& files = {})
    {
        const auto place = files.empty() ? sim::inDrive() : sim::onShelf();
        start({.drives = {{}},
               .cartridges = {{.barcode = kTape, .place = place, .volumeName = "Demo"}}});
        if (files.empty())
            return;
        library().addFiles(kTape, files);
        rig().changeTape(kTape);
    }

    static void keepTapesMounted() { preferences::setEjectAfterArchive(preferences::kEjectNone); }

    TransferRig& rig() { return *m_rig; }
    SimulatedLibrary& library() { return m_rig->library(); }

    WatchedTransfer& archive(const Paths& sources, const std::string& folderOnTape = {})
    {
        return rig().finish(rig().queueArchive(sources, folderOnTape));
    }

    /// Into `destination`. No paths means the whole tape.
    WatchedTransfer& retrieve(const Paths& onTape = {})
    {
        return rig().finish(rig().queueRetrieve(onTape, destination.path()));
    }

    const TemporaryFolder source;
    const TemporaryFolder destination;

private:
    std::optional<TransferRig> m_rig;
};

} // namespace orvane::test
