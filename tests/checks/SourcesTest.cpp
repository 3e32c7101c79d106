// Where the checks' knowledge comes from: the servers, and the system.

#include "platform/Download.h"
#include "tapekit/checks/DriverManager.h"
#include "tapekit/checks/FuseCheck.h"
#include "tapekit/checks/LTFSInfo.h"
#include "tapekit/checks/VersionsManager.h"
#include "tests/checks/Manifests.h"
#include "tests/support/DesktopSpy.h"
#include "tests/support/HeldLookups.h"
#include "tests/support/drives/DriveRig.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QSysInfo>

#include <filesystem>
#include <future>

namespace orvane::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

template <typename Document>
Document load(const Work& meanwhile = [] {})
{
    std::optional<Document> loaded;
    ManifestManager<Document>().load([&](const Document& document) { loaded = document; });
    meanwhile();
    EXPECT_TRUE(waitUntil([&] { return loaded.has_value(); }));
    return loaded.value();
}

TEST(Manifests, OnlyAGoodReplyReplacesTheCache)
{
    EXPECT_TRUE(load<Versions>() == Versions::fallback());
    HttpServer server;
    useServer(Service::manifests, server);
    server.script(kDependenciesRequest, HttpReply::json(dependencyManifest("9.1")));
    EXPECT_EQ(load<Versions>().latestFuse(0).value(), "9.1");

    QJsonObject incomplete = dependencyManifest("9.2");
    incomplete.remove("fuse26");
    const QByteArray whole = HttpReply::json(dependencyManifest("9.2")).body;
    const QByteArray chunk = QByteArray::number(whole.size(), 16) + "\r\n" + whole + "\r\n";
    for (const HttpReply& bad :
         {HttpReply::json(dependencyManifest("9.2"), 404), HttpReply::ok("<html>"),
          HttpReply::json(incomplete), HttpReply::json(dependencyManifest("4.x")),
          // Whole as it comes, but framed by lengths that disagree.
          HttpReply::ok(whole).withHeader("Content-Length", "45"),
          HttpReply::chunked(chunk + "0\r\n\r\n").withHeader("Content-Length", "45")}) {
        server.script(kDependenciesRequest, bad);
        EXPECT_EQ(load<Versions>().latestFuse(0).value(), "9.1");
    }

    server.clearRequests();
    server.script(kDependenciesRequest, HttpReply::silence());
    const Versions afterSilence = load<Versions>([&] {
        EXPECT_TRUE(waitUntil([&] { return !server.requests().isEmpty(); }));
        Clock::advance(10s);
    });
    EXPECT_EQ(afterSilence.latestFuse(0).value(), "9.1");

    UserDefaults::standard().remove(serviceSettingKey(Service::manifests));
    EXPECT_EQ(load<Versions>().latestFuse(0).value(), "9.1");
}

TEST(Manifests, AFetchThatRunsOutOfTimeEndsAtOnceWhileItsNameIsLookedUp)
{
    UserDefaults::standard().setValue(serviceSettingKey(Service::manifests),
                                      "https://" + HeldLookups::name("manifests"));
    const int pending = HeldLookups::pending();
    const Versions versions = load<Versions>([&] {
        EXPECT_TRUE(waitUntil([&] { return HeldLookups::pending() > pending; }));
        Clock::advance(10s);
    });
    // The window's thread ends the transfer, and must not wait for the name server to do so: the
    // lookup is still held.
    EXPECT_GT(HeldLookups::pending(), pending);
    EXPECT_TRUE(versions == Versions::fallback());
    HeldLookups::release();
}

TEST(Manifests, FirmwareCountsEvenWhereItCannotBeCached)
{
    const auto manifest = [](const QJsonValue& generation, const char* height) {
        const QJsonObject kind{{"drive_generation", generation},
                               {"latest_firmware_version", "A1"},
                               {"drive_height", height}};
        const QJsonObject vendor{{"vendor_name", "HP"}, {"drive_variations", QJsonArray{kind}}};
        return QJsonObject{{"drive_vendors", QJsonArray{vendor}},
                           {"firmware_exceptions", QJsonArray{}}};
    };
    EXPECT_FALSE(FirmwareVersions::fromJson(manifest("8", "full")));
    EXPECT_FALSE(FirmwareVersions::fromJson(manifest(8, "Full")));

    writeFile(places::cacheFolder(), "in the way");
    HttpServer server;
    useServer(Service::manifests, server);
    server.route("GET /external/orvane/firmwareversion_driveheight",
                 HttpReply::json(manifest(8, "full")));
    const FirmwareVersions expected{{{"HP", {{8, "A1", DriveHeight::Full}}}}};
    EXPECT_TRUE(load<FirmwareVersions>() == expected);
}

TEST(Downloads, OnlyAWholeReplyIsSavedAndItIsNeverOpened)
{
    const DesktopSpy desktop;
    const std::string folder = joinPath(places::homeFolder(), "Downloads");
    HttpServer server;
    useServer(Service::downloads, server);
    const QString request = "GET /external/orvane/ltfs/ibm";

    testing::internal::CaptureStdout();
    for (const HttpReply& bad :
         {HttpReply::withStatus(500, "Sorry"), HttpReply::withStatus(304),
          HttpReply::truncated("A whole package"),
          HttpReply::withStatus(302).withHeader("Location", "http://example.invalid/ltfs")}) {
        server.script(request, bad);
        DriverManager::download(DriverManager::LTFS{Vendor::ibm});
    }
    const auto isOver = [&] {
        return server.requests().size() >= 4 && qApp->findChildren<QObject*>("download").isEmpty();
    };
    EXPECT_TRUE(waitUntil(isOver));
    waitForBackgroundWork();
    EXPECT_EQ(QString::fromStdString(testing::internal::GetCapturedStdout())
                  .count("Download failed with error: "),
              4);
    EXPECT_FALSE(itemExists(folder));

    server.script(request, HttpReply::ok("A whole package"));
    DriverManager::download(DriverManager::LTFS{Vendor::ibm});
    ASSERT_TRUE(waitUntil([&] { return !desktop.opened().empty(); }));
    EXPECT_THAT(desktop.opened(), ElementsAre(folder));
    EXPECT_EQ(readFile(folder + "/IBM_LTFS.pkg").value_or(""), "A whole package");
}

class Download : public testing::Test {
protected:
    Result<std::string> download(const HttpReply& reply, Clock::Duration limit = 1h)
    {
        server.route("*", reply);
        std::promise<Result<std::string>> content;
        downloadToTemporaryFile(server.url("/package"), limit, kMebibyte, [&](const auto& file) {
            content.set_value(
                file.and_then([](const std::string& path) { return readFile(path); }));
        });
        auto future = content.get_future();
        EXPECT_TRUE(waitUntil([&] { return future.wait_for(0s) == std::future_status::ready; }));
        return future.get();
    }

    /// The failure's words, or the content.
    std::string outcome(const HttpReply& reply)
    {
        const auto content = download(reply);
        return content ? *content : content.error().description.toStdString();
    }

    HttpServer server;
};

TEST_F(Download, StopsAtItsLimitAndOtherwiseArrivesWhole)
{
    const std::string largest(kMebibyte, 'p');
    const QByteArray whole = QByteArray::fromStdString(largest);
    const std::string longHead = "The head of the answer is larger than 64 KiB.";
    const std::pair<HttpReply, std::string> cases[] = {
        {HttpReply::ok(whole), largest},
        {HttpReply::unannounced(whole), largest},
        {HttpReply::ok(whole + 'p'), "The answer is larger than 1 MiB."},
        {HttpReply::unannounced(whole + 'p'), "The answer is larger than 1 MiB."},
        {HttpReply::endless(qint64(1) << 31), "The answer is larger than 1 MiB."},
        {HttpReply::unannounced("p").withHeader("Content-Length", "99999999999999999999999"),
         "The answer is larger than 1 MiB."},
        {HttpReply::endless(std::nullopt), "The answer is larger than 1 MiB."},
        {HttpReply::endless(std::nullopt).withHeader("Transfer-Encoding", "chunked"),
         "The answer is larger than 1 MiB."},
        {HttpReply::endlessChunkExtension(), "The answer is larger than 1 MiB."},
        {HttpReply::endlessHead("X-Endless: " + QByteArray(1000, 'h')), longHead},
        {HttpReply::endlessHead("X-Line: h\r\n"), longHead},
    };
    // The measure sees a block that the program holds, under a sanitizer too.
    std::string block;
    EXPECT_GT(peakMemoryGrowthOf([&] {
                  block.assign(16 * kMebibyte, 'p');
                  block = {};
              }),
              8 * kMebibyte);
    for (const auto& [reply, expected] : cases) {
        const qint64 sentBefore = server.bytesSent();
        std::string answer;
        EXPECT_LT(peakMemoryGrowthOf([&, &reply = reply] { answer = outcome(reply); }),
                  8 * kMebibyte);
        EXPECT_EQ(answer, expected);
        // Besides a read buffer, only what the loopback connection's buffers can hold.
        EXPECT_LT(server.bytesSent() - sentBefore,
                  2 * kMebibyte + kReplyReadBuffer + 16 * kMebibyte);
    }
}

TEST_F(Download, ThatCannotBeReadWholeIsNeverSaved)
{
    const std::string compressed = "The answer could not be read: it came compressed (gzip).";
    const std::string cut = "The connection broke off before the answer was whole.";
    const QByteArray package = gzipped("A whole package");
    const std::pair<HttpReply, std::string> cases[] = {
        {HttpReply::ok("\x1f\x8b" + QByteArray(18, 'g')).withHeader("Content-Encoding", "gzip"),
         compressed},
        {HttpReply::ok(gzipped(QByteArray(20 * kMebibyte, '\0')))
             .withHeader("Content-Encoding", "gzip"),
         compressed},
        // Compressed as it travels, rather than as it is.
        {HttpReply::unannounced(package).withHeader("Transfer-Encoding", "gzip"), compressed},
        {HttpReply::unannounced(QByteArray::number(package.size(), 16) + "\r\n" + package
                                + "\r\n0\r\n\r\n")
             .withHeader("Transfer-Encoding", "gzip, chunked"),
         compressed},
        {HttpReply::chunked("4\r\nA wh\r\nzz\r\nole package\r\n0\r\n\r\n"),
         "The answer could not be read: one of its chunks is damaged."},
        {HttpReply::chunked("4\r\nA wh\r\nb\r\nole package\r\n"), cut},
        {HttpReply::chunked("4\r\nA wh\r\nb\r\nole pa"), cut},
        {HttpReply::truncated("A whole package"), cut},
        // Framed as a part of itself: the transfer would take the last length and end early.
        {HttpReply::unannounced("A whole package")
             .withHeader("Content-Length", "15")
             .withHeader("Content-Length", "7"),
         "The answer could not be read: it announces two different lengths."},
        {HttpReply::chunked("4\r\nA wh\r\nb\r\nole package\r\n0\r\n\r\n")
             .withHeader("Content-Length", "15"),
         "The answer could not be read: it announces both a length and a transfer coding."},
        {HttpReply::withStatus(307).withHeader("Location", "https://[::ffff:10.0.0.1]/package"),
         "The service redirected the request to https://[::ffff:10.0.0.1]/package, which is not "
         "followed: it leads to this computer or its network."},
    };
    for (const auto& [reply, expected] : cases)
        EXPECT_EQ(outcome(reply), expected);
    EXPECT_EQ(outcome(HttpReply::chunked("4\r\nA wh\r\nb\r\nole package\r\n0\r\n\r\n")),
              "A whole package");
}

TEST_F(Download, SaysWhenItTimesOutAndEndsOnceTheBytesStop)
{
    Clock::setRate(0);
    struct Case {
        HttpReply reply;
        Clock::Duration limit;
        Clock::Duration wait;
    };
    // Silent throughout, within a manifest's time; then one byte and no more, within an hour.
    for (const auto& [reply, limit, wait] :
         {Case{HttpReply::silence(), 10s, 10s}, Case{HttpReply::trickled(100, 1h), 1h, 61s}}) {
        std::promise<Result<std::string>> content;
        server.route("*", reply);
        downloadToTemporaryFile(server.url("/package"), limit, kMebibyte,
                                [&](const auto& file) { content.set_value(file); });
        auto future = content.get_future();
        ASSERT_TRUE(waitUntil([&] { return !server.requests().isEmpty(); }));
        server.clearRequests();

        Clock::advance(wait);
        ASSERT_TRUE(waitUntil([&] { return future.wait_for(0s) == std::future_status::ready; }));
        const auto file = future.get();
        ASSERT_FALSE(file);
        EXPECT_EQ(file.error().description, "The download timed out.");
    }
}

TEST(LinuxFacts, CountOnlyAdaptersThatCanHaveADrive)
{
    const fs::path root = places::sysroot();
    const auto addCard = [&](const std::string& name, const char* kind) {
        writeFile(root / "sys/bus/pci/devices" / name / "class", kind);
        writeFile(root / "sys/bus/pci/devices" / name / "vendor", name);
    };
    addCard("fc", "0x0c0400");
    addCard("raid", "0x010400");
    addCard("raid-sas", "0x010400");
    addCard("sas", "0x010700");
    addCard("sata", "0x010601");
    addCard("usb", "0x0c0330");
    fs::create_directories(root / "sys/class/sas_host");
    fs::create_directories(root / "sys/bus/pci/devices/raid-sas/host3");
    fs::create_symlink(root / "sys/bus/pci/devices/raid-sas/host3",
                       root / "sys/class/sas_host/host3");

    const auto facts = SystemFacts::ofThisComputer();
    EXPECT_THAT(facts->sasProfile().split('\n').filter("Vendor"),
                ElementsAre("Vendor: fc", "Vendor: raid-sas", "Vendor: sas"));

    EXPECT_TRUE(facts->needsRestartToLoadModules());
    writeFile(root / "lib/modules" / QSysInfo::kernelVersion().toStdString() / "modules.dep",
              "kernel/drivers/scsi/arcmsr/arcmsr.ko.xz:\n");
    EXPECT_FALSE(facts->needsRestartToLoadModules());
    EXPECT_TRUE(facts->isDriverAvailable(AdapterDriver::areca1886));
    EXPECT_FALSE(facts->isDriverAvailable(AdapterDriver::attoGT));
}

TEST(LinuxFacts, JudgeFuseByFuse3BesideFuse2AtEveryStart)
{
    REQUIRE_FUSE();
    const auto facts = SystemFacts::ofThisComputer();
    const FuseResult alone = FuseCheck(facts).performFUSECheck({});
    ASSERT_TRUE(alone.framework) << alone.text.toStdString();
    EXPECT_TRUE(alone.framework->version.isMajorVersion(3));

    // FUSE 2's helper, first in PATH as an LTFS built on FUSE 2 may have it, and then alone.
    const TemporaryFolder fuse2;
    const std::string helper =
        fuse2.write("fusermount", "#!/bin/sh\necho 'fusermount version: 2.9.9'\n");
    ASSERT_EQ(::chmod(helper.c_str(), 0755), 0);
    const QByteArray path = qgetenv("PATH");
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    const QByteArray folder = QByteArray::fromStdString(fuse2.path());
    for (int start = 0; start < 2; ++start) {
        qputenv("PATH", folder + ':' + path);
        const FuseResult beside = FuseCheck(facts).performFUSECheck({});
        EXPECT_EQ(beside.text, alone.text);
        EXPECT_EQ(beside.error, alone.error);

        qputenv("PATH", folder);
        const FuseResult onlyFuse2 = FuseCheck(facts).performFUSECheck({});
        EXPECT_EQ(onlyFuse2.text, "Not installed,");
        EXPECT_EQ(onlyFuse2.error, FuseError::notFound);
    }
}

TEST(LinuxFacts, ListAndEjectOnlyOurOwnVolumes)
{
    REQUIRE_FUSE();
    SimulatedLibrary elsewhere;
    elsewhere.mount();
    DriveRig rig(
        sim::LibraryDescription::singleDrive({.barcode = "SIM001L8", .volumeName = "Ours"}));
    rig.mountedDrive();
    const auto facts = SystemFacts::ofThisComputer();
    const std::vector<Drive> volumes = facts->fuseVolumes();
    ASSERT_EQ(volumes.size(), 1U);
    EXPECT_EQ(volumes[0].volumeName, "Ours");
    runOffMainThread([&] { EXPECT_TRUE(succeeded(facts->eject(volumes[0]))); });
    EXPECT_TRUE(facts->fuseVolumes().empty());
}

TEST(LTFSInfo, AsksTheToolOnceAndNeverOnTheMainThread)
{
    REQUIRE_FUSE();
    SimulatedLibrary library;
    EXPECT_EQ(LTFSInfo::prettyLTFSVersion(), "-");
    waitForBackgroundWork();
    EXPECT_EQ(LTFSInfo::prettyLTFSVersion(), "LTFS 2.4.8.4");

    library.inject({.tool = sim::Tool::Version,
                    .line = "HPE StoreOpen Software version 3.5.0",
                    .exitStatus = 0});
    runOffMainThread([] { EXPECT_FALSE(LTFSInfo::isVendorHP()); });
    expireLTFSBanners();
    UserDefaults::standard().setValue(kPreferVendorLTFSKey, true);
    runOffMainThread([] { EXPECT_TRUE(LTFSInfo::isVendorHP()); });
    EXPECT_EQ(LTFSInfo::prettyLTFSVersion(), "HP 3.5.0");
}

} // namespace
} // namespace orvane::test
