#include "Core/MD5/QVCChecksumMD5.h"
#include "Core/xxHash64/QVCChecksumXXHash64BE.h"
#include "engine/record/QVCChecksumOff.h"
#include "engine/record/QVLDiskFolder.h"
#include "engine/steps/CopyMark.h"
#include "engine/steps/QVLVerifySourceAndDestination.h"
#include "tests/engine/steps/StepsFixture.h"

#include <sys/xattr.h>

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

using Verification = StepsFixture;

TEST_F(Verification, FindsAByteFlippedOnTheMediumAndARepeatCopiesTheFileAgain)
{
    const std::string content = randomBytes(3 * kMebibyte);
    aged(source.write("Day/bad?.mov", content));
    source.write("Day/good.mov", randomBytes(2 * kMebibyte + 5, 2));
    startWithTape();
    library().flipStoredByte(kTape, "bad%3F.mov", 2 * kMebibyte + 1);
    const qint64 readBefore = library().cartridge(kTape).bytesRead;

    const auto& damaged = archive({source / "Day"});

    EXPECT_GE(library().cartridge(kTape).bytesRead - readBefore, 5 * kMebibyte + 5);
    EXPECT_EQ(damaged.state, State::Warnings);
    EXPECT_THAT(damaged.errors, ElementsAre(testing::Field(&Error::code, 20009)));
    EXPECT_THAT(listed(damaged, "Failed items"),
                ElementsAre("Day/" + setAside("bad?", ".mov") + ": Checksum comparison failed"));
    EXPECT_THAT(listed(damaged, "Transferred items"), ElementsAre("Day/good.mov"));
    EXPECT_THAT(*readFile(damaged.hashListPath),
                testing::AllOf(HasSubstr("good.mov"), Not(HasSubstr("bad"))));
    EXPECT_THAT(library().storedFiles(kTape),
                ElementsAre(testing::Key("Day/" + setAside("bad%3F", ".mov")),
                            testing::Key("Day/good.mov")));

    library().clearFaults();
    const auto& repeated = archive({source / "Day"});

    EXPECT_EQ(repeated.state, State::Success);
    EXPECT_THAT(listed(repeated, "Transferred items"), ElementsAre("Day/bad?.mov"));
    Files stored = library().storedFiles(kTape);
    EXPECT_TRUE(stored["Day/bad%3F.mov"] == content);
    EXPECT_EQ(stored["Day/" + setAside("bad%3F", ".mov")].size(), content.size());
}

TEST_F(Verification, ABadCopyWithTheLongestNameIsSetAsideUnderAShorterOne)
{
    const std::string longestName(NAME_MAX, 'x');
    const auto clip = aged(source.write(longestName, "clip"));
    startWithTape();
    library().inject(kTape, {.operation = sim::Operation::Read, .count = sim::always});
    const auto& first = archive({clip});
    const std::string setAsideName = setAside(std::string(NAME_MAX - 15, 'x'));
    EXPECT_EQ(first.state, State::Failed);
    EXPECT_THAT(listed(first, "Failed items"),
                ElementsAre(testing::StartsWith(setAsideName + ':')));
    library().clearFaults();

    EXPECT_EQ(archive({clip}).state, State::Success);
    EXPECT_EQ(library().storedFiles(kTape), (Files{{longestName, "clip"}, {setAsideName, "clip"}}));
}

TEST_F(Verification, ABadCopyThatCannotBeMovedAsideDoesNotPassForADuplicate)
{
    // Its extension leaves no room for a timestamp, however much of the stem goes.
    const std::string longestName = "c." + std::string(NAME_MAX - 2, 'x');
    const auto clip = aged(source.write(longestName, "clip"));
    startWithTape();
    library().inject(kTape, {.operation = sim::Operation::Read, .count = sim::always});
    const auto& first = archive({clip});
    // The only file failed, so nothing arrived.
    EXPECT_EQ(first.state, State::Failed);
    EXPECT_THAT(listed(first, "Failed items"), ElementsAre(testing::StartsWith(longestName + ':')));
    library().clearFaults();

    EXPECT_THAT(archive({clip}).errors, ElementsAre(testing::Field(&Error::code, 20006)));
}

TEST_F(Verification, AFileThatTheCopyNeverReachedIsAnErrorWithoutDigests)
{
    startWithTape();
    QVITransferInfo record(QVLTransferType::Archive, QVLDiskFolder::withPath(source.path()),
                           std::make_shared<QVLDriveFolder>(rig().drive()));
    record.updatePropertiesForTransferWillStart();
    record.appendFileInfo() = {.status = FileStatus::NotReached, .digestLength = 8};
    ASSERT_TRUE(succeeded(record.saveContentSegment()));

    QVLVerifySourceAndDestination(record).run();

    EXPECT_EQ(record.transferState(), State::Warnings);
    EXPECT_FALSE(record.currentSegment().front().hasDigest(QVIFileInfoStruct::kSourceDigest));
}

TEST_F(Verification, ReadsTheTapeAgainForARetrieve)
{
    startWithTape({{"clip.mov", randomBytes(2 * kMebibyte)}});
    const qint64 readBefore = library().cartridge(kTape).bytesRead;

    EXPECT_EQ(retrieve().state, State::Success);

    EXPECT_GE(library().cartridge(kTape).bytesRead - readBefore, 2 * 2 * kMebibyte);
}

TEST_F(Verification, ARetrieveFindsWhatChangedOnTheTapeSinceTheArchiveVerifiedIt)
{
    const std::string content = randomBytes(2 * kMebibyte);
    const auto clip = aged(source.write("clip.mov", content));
    startWithTape();
    ASSERT_EQ(archive({clip}).state, State::Success);
    std::string spoilt = content;
    spoilt[kMebibyte] = static_cast<char>(~spoilt[kMebibyte]);
    library().flipStoredByte(kTape, "clip.mov", kMebibyte);

    const auto& retrieved = retrieve({"clip.mov"});

    const auto hash = [](const std::string& bytes) {
        auto checksum = preferences::checksum().create();
        checksum->updateWithData(std::as_bytes(std::span(bytes)));
        return checksum->valueString().toStdString();
    };
    // Its only file failed, so nothing arrived.
    EXPECT_EQ(retrieved.state, State::Failed);
    // The bad copy never has the file's own name, and the log names it where it is kept.
    const std::string keptAs = "clip (failed verification).mov";
    EXPECT_THAT(listed(retrieved, "Failed items"),
                ElementsAre(keptAs + ": Checksum comparison failed"));
    EXPECT_EQ(filesIn(destination.path()), (Files{{keptAs, spoilt}}));
    const std::string failed = retrieved.logSection("Failed items").toStdString();
    EXPECT_THAT(failed, testing::ContainsRegex("Source hash: +" + hash(content)));
    EXPECT_THAT(failed, testing::ContainsRegex("Destination hash: +" + hash(spoilt)));
    EXPECT_TRUE(std::ranges::any_of(retrieved.errors, [&](const Error& error) {
        return error.description.contains(QString::fromStdString(hash(content)))
               && error.description.contains(QString::fromStdString(hash(spoilt)));
    }));
}

std::string digestOf(const ChecksumClass& checksumClass, const std::string& bytes)
{
    auto checksum = checksumClass.create();
    checksum->updateWithData(std::as_bytes(std::span(bytes)));
    return checksum->valueString().toStdString();
}

/// The checksum with which a file was archived, and the one chosen for its retrieve.
class ChecksumChanged
    : public Verification,
      public testing::WithParamInterface<std::pair<const ChecksumClass*, const ChecksumClass*>> {};

TEST_P(ChecksumChanged, ARetrieveStillHoldsTheTapeToTheArchivedChecksumInOneRead)
{
    const ChecksumClass* archived = GetParam().first;
    const ChecksumClass* chosen = GetParam().second;
    const std::string content = randomBytes(2 * kMebibyte);
    aged(source.write("Day/clip.mov", content));
    source.write("Day/good.mov", randomBytes(kMebibyte, 2));
    preferences::setChecksum(*archived);
    startWithTape();
    ASSERT_EQ(archive({source / "Day"}).state, State::Success);
    std::string spoilt = content;
    spoilt[kMebibyte] = static_cast<char>(~spoilt[kMebibyte]);
    library().flipStoredByte(kTape, "Day/clip.mov", kMebibyte);
    preferences::setChecksum(*chosen);
    const qint64 readBefore = library().cartridge(kTape).bytesRead;

    const auto& retrieved = retrieve({"Day"});

    EXPECT_LT(library().cartridge(kTape).bytesRead - readBefore, 3 * (3 * kMebibyte));
    EXPECT_EQ(retrieved.state, State::Warnings);
    EXPECT_EQ(retrieved.itemsArchived(), 1);
    EXPECT_THAT(listed(retrieved, "Failed items"),
                ElementsAre("Day/clip (failed verification).mov: Checksum comparison failed"));
    EXPECT_THAT(listed(retrieved, "Transferred items"), ElementsAre("Day/good.mov"));
    EXPECT_THAT(retrieved.hashedFiles(), ElementsAre("Day/good.mov"));
    // The log's columns show the difference, in the archive's kind.
    const std::string failed = retrieved.logSection("Failed items").toStdString();
    EXPECT_THAT(failed, testing::ContainsRegex("Source hash: +" + digestOf(*archived, content)));
    EXPECT_THAT(failed,
                testing::ContainsRegex("Destination hash: +" + digestOf(*archived, spoilt)));
    EXPECT_TRUE(std::ranges::any_of(retrieved.errors, [&](const Error& error) {
        return error.code == 20009
               && error.description.contains(QString::fromStdString(digestOf(*archived, content)))
               && error.description.contains(QString::fromStdString(digestOf(*archived, spoilt)));
    })) << testing::PrintToString(retrieved.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Verification, ChecksumChanged,
    testing::Values(std::pair(&QVCChecksumXXHash64BE::kClass, &QVCChecksumMD5::kClass),
                    std::pair(&QVCChecksumMD5::kClass, &QVCChecksumXXHash64BE::kClass)),
    [](const auto& info) {
        return std::string(info.param.first->name) + "Then" + info.param.second->name;
    });

/// The checksum chosen for the retrieve.
class NeverVerified : public Verification,
                      public testing::WithParamInterface<const ChecksumClass*> {};

TEST_P(NeverVerified, ACopyThatWasNeverReadBackComesBackAsAFailedItem)
{
    const std::string partial = randomBytes(kMebibyte);
    startWithTape({{"Day/clip.mov", partial}, {"Day/other.mov", "another writer's"}});
    // What a copy that was cut short leaves on the tape.
    const std::string clip = onTape("Day/clip.mov");
    ASSERT_EQ(::setxattr(clip.c_str(), "user.orvane.checksum", "unverified", 10, 0), 0);
    preferences::setChecksum(*GetParam());

    const auto& retrieved = retrieve({"Day"});

    EXPECT_EQ(retrieved.state, State::Warnings);
    EXPECT_EQ(retrieved.itemsArchived(), 1);
    EXPECT_THAT(listed(retrieved, "Failed items"),
                ElementsAre("Day/clip (never verified on tape).mov: This copy was never verified "
                            "when it was archived, and may be incomplete"));
    EXPECT_THAT(listed(retrieved, "Transferred items"), ElementsAre("Day/other.mov"));
    // Without a mark, nothing but the tape can vouch for it.
    const bool compared = GetParam() != &QVCChecksumOff::kClass;
    EXPECT_THAT(retrieved.logSection("Transferred items").toStdString(),
                testing::HasSubstr(
                    "\nArchive checksum:        none was kept when it was archived"
                    + std::string(compared ? ", so it was compared with the tape alone\n" : "\n")));
    EXPECT_THAT(retrieved.hashedFiles(), testing::Not(testing::Contains("Day/clip.mov")));
    // It is still there for whoever needs what it holds, under a name that says what it is.
    EXPECT_TRUE(readFile(destination / "Day/clip (never verified on tape).mov") == partial);
    EXPECT_FALSE(itemExists(destination / "Day/clip.mov"));
}

INSTANTIATE_TEST_SUITE_P(Verification, NeverVerified,
                         testing::Values(&QVCChecksumXXHash64BE::kClass, &QVCChecksumOff::kClass),
                         [](const auto& info) { return std::string(info.param->prettyName); });

TEST_F(Verification, ARetrieveCountsAFileThatChangedOnTheTapeAsFailedAlone)
{
    aged(source.write("Day/clip.mov", randomBytes(kMebibyte)));
    source.write("Day/good.mov", randomBytes(kMebibyte, 2));
    startWithTape();
    ASSERT_EQ(archive({source / "Day"}).state, State::Success);
    library().flipStoredByte(kTape, "Day/clip.mov", 10);

    const auto& retrieved = retrieve({"Day"});

    EXPECT_EQ(retrieved.state, State::Warnings);
    EXPECT_EQ(retrieved.itemsArchived(), 1);
    EXPECT_THAT(listed(retrieved, "Failed items"),
                ElementsAre("Day/clip (failed verification).mov: Checksum comparison failed"));
    EXPECT_THAT(listed(retrieved, "Transferred items"), ElementsAre("Day/good.mov"));
    EXPECT_FALSE(retrieved.log.contains("Archive checksum:"));
    EXPECT_THAT(retrieved.hashedFiles(), ElementsAre("Day/good.mov"));
}

TEST_F(Verification, StopsWhenTheSourceIsGoneBeforeItIsReadAgain)
{
    source.write("Card/a.mov", "a");
    source.write("Card/z.mov", "z");
    startWithTape();
    // Held once the last copy has been written, before anything is read back.
    library().inject(kTape, {.effect = sim::Effect::Pause,
                             .operation = sim::Operation::Change,
                             .path = "z.mov",
                             .nth = 2});

    auto& transfer = rig().queueArchive({source / "Card"});
    ASSERT_TRUE(waitUntil([&] { return library().faultFired(kTape); }));
    ASSERT_TRUE(succeeded(removeRecursively(source / "Card")));
    library().clearFaults();

    EXPECT_EQ(rig().finish(transfer).state, State::Failed);
    EXPECT_EQ(transfer.detail, "Lost connection to Source");
    EXPECT_THAT(transfer.hashedFiles(), testing::IsEmpty());
}

/// What fails as the tape's side is read back.
class UnreadableCopy : public Verification, public testing::WithParamInterface<sim::MountFault> {};

TEST_P(UnreadableCopy, DoesNotPassForADuplicate)
{
    const auto clip = aged(source.write("clip.mov", "clip"));
    startWithTape();
    library().inject(kTape, GetParam());

    const auto& transfer = archive({clip});

    EXPECT_EQ(transfer.state, State::Failed);
    EXPECT_THAT(listed(transfer, "Failed items"),
                ElementsAre(setAside("clip", ".mov") + ": Couldn't create destination checksum"));
    EXPECT_THAT(listed(transfer, "Transferred items"), testing::IsEmpty());
    EXPECT_THAT(*listDirectory(onTape("")), ElementsAre(setAside("clip", ".mov")));
    // Also where its bytes had all been read and matched before closing it failed.
    EXPECT_EQ(copyMark::markOf(onTape(setAside("clip", ".mov"))).kind,
              copyMark::Mark::Kind::unverified);
}

INSTANTIATE_TEST_SUITE_P(Verification, UnreadableCopy,
                         testing::Values(sim::MountFault{.operation = sim::Operation::Read,
                                                         .path = "clip.mov",
                                                         .count = sim::always},
                                         // The first close is the copy's.
                                         sim::MountFault{.operation = sim::Operation::Close,
                                                         .path = "clip.mov",
                                                         .nth = 2,
                                                         .count = sim::always}),
                         [](const auto& info) {
                             return info.param.operation == sim::Operation::Read ? "Read" : "Close";
                         });

TEST_F(Verification, FailsTheTransferWhenTheTapeIsLostMeanwhile)
{
    startWithTape();
    library().inject(kTape, {.effect = sim::Effect::Kill, .operation = sim::Operation::Read});

    const auto& transfer = archive({source.write("a.mov", "a"), source.write("b.mov", "b")});

    EXPECT_THAT(transfer.state, testing::AnyOf(State::Failed, State::FatalError));
}

TEST_F(Verification, SwitchedOffItReadsNothingBackAndListsNoHashes)
{
    preferences::setChecksum(QVCChecksumOff::kClass);
    startWithTape();
    const qint64 readBefore = library().cartridge(kTape).bytesRead;

    const auto& transfer = archive({source.write("clip.mov", "clip")});

    EXPECT_EQ(transfer.state, State::Success);
    EXPECT_EQ(library().cartridge(kTape).bytesRead, readBefore);
    EXPECT_THAT(transfer.log.toStdString(), Not(HasSubstr("hash:")));
    EXPECT_EQ(transfer.hashListPath, "");
}

} // namespace
} // namespace orvane::test
