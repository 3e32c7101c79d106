#include "engine/record/TransferPreferences.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tests/faults/FolderContent.h"
#include "tests/support/transfers/TransferRig.h"

#include <fmt/format.h>
#include <sys/xattr.h>

// Runs one small job again and again, failing the first operation on the tape's mount, then the
// second, and so on until the job is over before the fault's turn has come.

namespace orvane::test {
namespace {

using State = QVLTransferState;
using Type = QVLTransferType;

const QString kTape = "SIM001L8";
/// The operations are dealt out over this many tests, which can run side by side.
constexpr int kShares = 8;

/// A source with one item of each kind, and a destination that knows some of them already.
class Job {
public:
    explicit Job(Type type)
        : m_type(type)
        , m_rig({.drives = {{}}, .cartridges = {{.barcode = kTape, .volumeName = "Demo"}}})
    {
        aged(m_source.write("Day/changed.mov", "second take"));
        aged(m_source.write("Day/same.mov", "same"));
        aged(m_source.write("Day/Reel/new.mov", randomBytes((1 << 20) + 1)));
        EXPECT_TRUE(succeeded(createDirectories(m_source / "Day/empty")));
        EXPECT_EQ(::symlink("same.mov", (m_source / "Day/link").c_str()), 0);
        aged(m_source / "Day/link");

        aged(m_destination.write("Day/changed.mov", "first take!"), 1'500'000'000);
        aged(m_destination.write("Day/same.mov", "same"));
        aged(m_destination.write("Day/stranger.mov", "stranger"));

        library().addFolder(kTape, isArchive() ? m_destination.path() : m_source.path());
        m_rig.changeTape(kTape);
        m_catalogue =
            QVLCatalogManager::catalogPathForTape(m_rig.drive()->name(), m_rig.drive()->barcode());
    }

    SimulatedLibrary& library() { return m_rig.library(); }
    FolderContent source() { return isArchive() ? contentOf(m_source.path()) : tape(); }
    FolderContent destination() { return isArchive() ? tape() : contentOf(m_destination.path()); }
    FolderContent tape() { return contentOf(library(), kTape); }
    FolderContent catalogue() const { return contentOf(m_catalogue); }

    /// Answers every question with Stop.
    const WatchedTransfer& run()
    {
        return finish(isArchive() ? m_rig.queueArchive({m_source / "Day"})
                                  : m_rig.queueRetrieve({}, m_destination.path()));
    }

    /// Retrieves the whole tape, and mounts it again if the retrieve put it away.
    const WatchedTransfer& retrieveAll(const std::string& folder)
    {
        const WatchedTransfer& retrieved = finish(m_rig.queueRetrieve({}, folder));
        if (!m_rig.drive()->isMounted()) {
            if (library().drive().loaded)
                m_rig.mount();
            else
                m_rig.changeTape(kTape);
        }
        return retrieved;
    }

    /// What the mounted tape says of each of its files' copies, by relative path.
    std::map<std::string, std::string> marksOnTape() const
    {
        std::map<std::string, std::string> marks;
        const std::string root = m_rig.drive()->mountPath();
        qvl_enumerateDirectory(root, [&](const std::string& path, const struct stat&, bool&) {
            std::string value(4096, '\0');
            const ssize_t size =
                ::lgetxattr(path.c_str(), "user.orvane.checksum", value.data(), value.size());
            if (size >= 0)
                marks[*pathRelativeTo(path, root)] = value.substr(0, size);
        });
        return marks;
    }

    bool isArchive() const { return m_type == Type::Archive; }

    /// What a user would do before trying again.
    void recover()
    {
        library().clearFaults();
        if (!m_rig.unmount()) {
            ASSERT_TRUE(succeeded(m_rig.driveRig().repair(m_rig.drive())));
        }
        if (library().drive().loaded)
            m_rig.mount();
        else
            m_rig.changeTape(kTape);
    }

private:
    const WatchedTransfer& finish(WatchedTransfer& transfer)
    {
        const bool hasEnded = waitUntil([&] {
            while (m_rig.warningCount() > 0)
                m_rig.takeWarning();
            return transfer.controller->isFinished();
        });
        if (!hasEnded)
            throw std::runtime_error("The transfer hangs");
        return transfer;
    }

    const Type m_type;
    const TemporaryFolder m_source;
    const TemporaryFolder m_destination;
    TransferRig m_rig;
    std::string m_catalogue;
};

/// What the transfer log and the hash list say has arrived is at the destination, as the source has
/// it; for an archive that is the tape's written index. The count agrees with the lists.
testing::AssertionResult recordsOnlyWhatArrived(const WatchedTransfer& transfer,
                                                const FolderContent& destination,
                                                const FolderContent& source)
{
    if (transfer.log.isEmpty())
        return testing::AssertionSuccess();
    const auto transferred = transfer.pathsIn("Transferred items");
    const auto duplicates = transfer.pathsIn("Duplicate items (already on destination)");
    if (transfer.itemsArchived() != std::ssize(transferred) + std::ssize(duplicates)) {
        return testing::AssertionFailure()
               << "Items Archived: " << transfer.itemsArchived().value_or(-1) << ", but "
               << transferred.size() << " transferred and " << duplicates.size()
               << " duplicates are listed";
    }
    const auto arrived = [&](const std::string& path) {
        const auto wanted = source.find(path);
        const auto found = destination.find(path);
        return wanted != source.end() && found != destination.end()
               && found->second == wanted->second;
    };
    for (const auto& path : transferred) {
        if (!arrived(path))
            return testing::AssertionFailure() << path << " is listed as transferred, but is not "
                                               << testing::PrintToString(destination);
    }
    for (const auto& path : transfer.hashedFiles()) {
        if (!arrived(path))
            return testing::AssertionFailure() << path << " is in the hash list, but is not "
                                               << testing::PrintToString(destination);
    }
    return testing::AssertionSuccess();
}

/// Each file that a retrieve lists as transferred is what its archive verified: its checksum of the
/// copy on the tape is the checksum of what the retrieve wrote. Files of other writers carry none.
testing::AssertionResult
retrievesOnlyWhatWasVerified(const WatchedTransfer& retrieved, const std::string& folder,
                             const std::map<std::string, std::string>& marks)
{
    for (const std::string& path : retrieved.pathsIn("Transferred items")) {
        const auto mark = marks.find(path);
        if (mark == marks.end())
            continue;
        const auto blank = mark->second.find(' ');
        const auto kinds = preferences::allChecksumClasses();
        const auto kind = std::ranges::find_if(kinds, [&](const ChecksumClass* each) {
            return blank != std::string::npos && mark->second.substr(0, blank) == each->name;
        });
        if (kind == kinds.end()) {
            return testing::AssertionFailure()
                   << path << " is listed as retrieved, but its copy on the tape says '"
                   << mark->second << "'";
        }
        auto checksum = (*kind)->create();
        const std::string content = readFile(joinPath(folder, path)).value_or("");
        checksum->updateWithData(std::as_bytes(std::span(content)));
        if (checksum->valueString().toStdString() != mark->second.substr(blank + 1)) {
            return testing::AssertionFailure()
                   << path << " is listed as retrieved as " << checksum->valueString().toStdString()
                   << ", but was archived as '" << mark->second << "'";
        }
    }
    return testing::AssertionSuccess();
}

/// Whether each element of the catalogue is an item of the tape's written index, of the same kind.
testing::AssertionResult cataloguesOnlyWhatItHolds(const FolderContent& catalogue,
                                                   const FolderContent& tape)
{
    const auto kind = [](const std::string& item) {
        return item == "folder" || item.starts_with("-> ") ? item : std::string("file");
    };
    for (const auto& [path, element] : catalogue) {
        const auto item = tape.find(path);
        if (item == tape.end() || kind(item->second) != kind(element))
            return testing::AssertionFailure()
                   << "The catalogue lists " << path << ", but the tape holds "
                   << testing::PrintToString(tape);
    }
    return testing::AssertionSuccess();
}

struct Fault {
    const char* name;
    sim::Effect effect;
};

class FaultSweep : public testing::TestWithParam<std::tuple<Type, Fault, int>> {
protected:
    /// Returns whether the job came as far as that operation.
    static bool runFailingAt(int nth, Type type, sim::Effect effect)
    {
        Job job(type);
        const FolderContent source = job.source();
        const FolderContent earlier = job.destination();
        const auto expectNothingLost = [&] {
            EXPECT_EQ(job.source(), source);
            EXPECT_TRUE(keepsAllOf(job.destination(), earlier, source));
        };

        job.library().failNthOperation(kTape, nth, effect);
        const auto& spoiled = job.run();
        const bool hasFired = job.library().faultFired(kTape);
        SCOPED_TRACE(fmt::format("Operation {}: {}\n{}", nth, spoiled.detail.toStdString(),
                                 spoiled.log.toStdString()));
        if (spoiled.state == State::Success) {
            EXPECT_TRUE(holdsAllOf(job.destination(), source));
        }
        if (!hasFired) {
            EXPECT_EQ(spoiled.state, State::Success);
        }
        EXPECT_TRUE(recordsOnlyWhatArrived(spoiled, job.destination(), source));
        EXPECT_TRUE(cataloguesOnlyWhatItHolds(job.catalogue(), job.tape()));
        job.recover();
        expectNothingLost();
        if (job.isArchive()) {
            const TemporaryFolder retrieval;
            const auto marks = job.marksOnTape();
            const auto& retrieved = job.retrieveAll(retrieval.path());
            EXPECT_TRUE(retrievesOnlyWhatWasVerified(retrieved, retrieval.path(), marks))
                << retrieved.log.toStdString();
        }

        const auto& repeated = job.run();
        EXPECT_TRUE(repeated.state == State::Success || repeated.detail == "Already transferred.")
            << repeated.detail.toStdString() << '\n'
            << repeated.log.toStdString();
        EXPECT_TRUE(holdsAllOf(job.destination(), source));
        EXPECT_TRUE(recordsOnlyWhatArrived(repeated, job.destination(), source));
        expectNothingLost();
        return hasFired;
    }
};

TEST_P(FaultSweep, LosesNothingAndARepeatCompletesTheJob)
{
    REQUIRE_FUSE();
    const auto [type, fault, share] = GetParam();
    // The index reaches the tape by another road when the tape stays mounted.
    const QString ending = share % 2 == 0 ? preferences::kEjectEject : preferences::kEjectNone;
    preferences::setEjectAfterArchive(ending);
    preferences::setEjectAfterRetrieve(ending);

    int nth = share;
    while (runFailingAt(nth, type, fault.effect) && !HasFailure())
        nth += kShares;

    EXPECT_GT(nth, share) << "No fault ever fired";
}

std::string nameOf(const testing::TestParamInfo<FaultSweep::ParamType>& test)
{
    const auto [type, fault, share] = test.param;
    return fmt::format("{}{}{}", QVLStringFromTransferType(type).toStdString(), fault.name, share);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultSweep,
                         testing::Combine(testing::Values(Type::Archive, Type::Retrieve),
                                          testing::Values(Fault{"IoError", sim::Effect::IoError},
                                                          Fault{"NoSpace", sim::Effect::NoSpace},
                                                          Fault{"Kill", sim::Effect::Kill}),
                                          testing::Range(1, kShares + 1)),
                         nameOf);

} // namespace
} // namespace orvane::test
