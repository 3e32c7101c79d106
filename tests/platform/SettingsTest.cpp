#include "platform/Files.h"
#include "platform/HttpClient.h"
#include "platform/Places.h"
#include "platform/Services.h"
#include "platform/UserDefaults.h"
#include "tests/support/Testing.h"

namespace orvane::test {
namespace {

std::string settingsFile()
{
    return places::configFolder() + "/Orvane.ini";
}

TEST(UserDefaults, ValuesSurviveTheFileWhichOnlyItsOwnerReads)
{
    UserDefaults written("Orvane");
    written.setValue("on", true);
    written.setValue("off", false);
    written.setValue("big", qint64{1} << 40);
    written.setValue("share", 2.5);
    written.setValue("text", " a, b; \"ü\" ");
    EXPECT_EQ(linkStatus(settingsFile())->st_mode & 0777, 0600u);

    // Under another name, so that nothing comes from Qt's cache of the file.
    writeFile(places::configFolder() + "/Copy.ini", readFile(settingsFile()).value());
    const UserDefaults read("Copy");
    EXPECT_EQ(linkStatus(places::configFolder() + "/Copy.ini")->st_mode & 0777, 0600u);
    EXPECT_TRUE(read.boolForKey("on"));
    EXPECT_FALSE(read.boolForKey("off"));
    EXPECT_EQ(read.integerForKey("big"), qint64{1} << 40);
    EXPECT_EQ(read.doubleForKey("share"), 2.5);
    EXPECT_EQ(read.stringForKey("text"), " a, b; \"ü\" ");
}

TEST(UserDefaults, ADamagedFileGivesFactoryValuesAndCanBeWrittenAgain)
{
    const std::string damages[] = {
        "[General\nChecksumType=md5\n" + randomBytes(4096),
        std::string("\0\0\xff\xfe[General]\nChecksumType=md5\n", 29),
        "[General]\nChecksumType=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x7f)\n"
        "EjectAfterArchive=@ByteArray(\nLastUsedTransferMode=@Rect(1 2)\n"
        "RetrieveWithFullPath=\"\\x\n",
    };
    UserDefaults& defaults = UserDefaults::standard();
    for (const std::string& damage : damages) {
        writeFile(settingsFile(), damage);
        defaults.reload();
        EXPECT_NE(defaults.stringForKey("ChecksumType"), "md5");
        EXPECT_FALSE(defaults.boolForKey("RetrieveWithFullPath"));

        defaults.setValue("ChecksumType", "None");
        defaults.reload();
        EXPECT_EQ(defaults.stringForKey("ChecksumType"), "None");
    }

    ASSERT_TRUE(succeeded(removeRecursively(settingsFile())));
    ASSERT_TRUE(succeeded(createDirectories(settingsFile())));
    defaults.reload();
    EXPECT_EQ(defaults.stringForKey("ChecksumType"), "xxhash64be");
    defaults.setValue("ChecksumType", "md5");
    EXPECT_EQ(defaults.stringForKey("ChecksumType"), "md5");
}

TEST(UserDefaults, AFreshInstallationHasTheFactoryValues)
{
    const UserDefaults& defaults = UserDefaults::standard();
    EXPECT_EQ(defaults.stringForKey("ChecksumType"), "xxhash64be");
    EXPECT_EQ(defaults.stringForKey("EjectAfterArchive"), "eject");
    EXPECT_EQ(defaults.stringForKey("EjectAfterRetrieve"), "none");
    EXPECT_EQ(defaults.stringForKey("LastUsedTransferMode"), "Archive");
    EXPECT_EQ(defaults.stringForKey("SkipItemsPathExtensions"), "");
    for (const char* key : {"RetrieveWithFullPath", "AlsoSkipWhenRetrieving"}) {
        EXPECT_TRUE(defaults.value(key).isValid()) << key << " is registered";
        EXPECT_FALSE(defaults.boolForKey(key)) << key;
    }
    EXPECT_FALSE(defaults.isStored("ChecksumType"));
}

TEST(Services, ARedirectNeverLowersSecurityNorLeadsToThisComputerOrItsNetwork)
{
    const QUrl remote("https://example.com/a");
    const QUrl local("http://127.0.0.1:631/admin");
    EXPECT_TRUE(isPermittedRedirect(remote, QUrl("https://example.org/b")));
    EXPECT_TRUE(isPermittedRedirect(local, remote));
    EXPECT_TRUE(isPermittedRedirect(local, local));
    EXPECT_TRUE(isPermittedRedirect(local, QUrl("http://127.0.0.1:631/moved")));
    EXPECT_FALSE(isPermittedRedirect(remote, local));
    EXPECT_FALSE(isPermittedRedirect(local, QUrl("http://example.com/a")));
    EXPECT_FALSE(isPermittedRedirect(local, QUrl("file:///etc/passwd")));
    for (const char* target :
         {"https://127.0.0.1/", "https://[::1]/", "https://10.0.0.1/", "https://169.254.169.254/",
          "https://[fe80::1]/", "https://localhost/", "https://127.0.0.2:18443/",
          "https://[::127.0.0.1]/", "https://[64:ff9b::7f00:1]/", "http://127.0.0.1:632/",
          "https://127.0.0.1:631/admin"}) {
        EXPECT_FALSE(isPermittedRedirect(remote, QUrl(target))) << target;
        EXPECT_FALSE(isPermittedRedirect(local, QUrl(target))) << target;
    }
}

TEST(Services, OnlySecureOrLocalAddressesCount)
{
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"not a url", false},
        {"http://example.org", false},
        {"http://127.0.0.1.example.org", false},
        {"ftp://localhost", false},
        {"https://example.org/2.0", true},
        {"http://127.0.0.1:8080", true},
        {"http://[::1]:8080", true},
    };
    for (const auto& [address, isAccepted] : cases) {
        UserDefaults::standard().setValue(serviceSettingKey(Service::mail), address);
        EXPECT_EQ(serviceAddress(Service::mail).has_value(), isAccepted) << address;
    }

    UserDefaults::standard().setValue(serviceSettingKey(Service::connectWebStaging),
                                      "https://staging.example.org");
    EXPECT_EQ(QVIConnectWebAddress(), "");
    UserDefaults::standard().setValue("ConnectURL", "Beta");
    EXPECT_EQ(QVIConnectWebAddress(), "https://staging.example.org");
}

} // namespace
} // namespace orvane::test
