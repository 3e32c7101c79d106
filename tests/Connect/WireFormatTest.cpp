#include "Connect/API/ConnectAddress.h"
#include "Connect/Interface/DeviceUUID.h"
#include "Connect/Network/ThrottlingRequest.h"
#include "platform/Files.h"
#include "platform/Services.h"
#include "platform/UserDefaults.h"
#include "tests/Connect/Samples.h"
#include "tests/support/Testing.h"

#include <QJsonDocument>
#include <QScopeGuard>

namespace orvane::test {
namespace {

const QUuid kID("{0000000a-000b-400c-800d-00000000000e}");

/// Lets the expectations be written with ' for ", and with short names for what they repeat.
QString expand(QString text)
{
    return text
        .replace("FIGURES", "'description':'','external_id':'UUID','options':OPTIONS,"
                            "'sequence_index':0,'source':DISK,'state':'queued','time_remaining':0,"
                            "'total_size':0,'upload_speed':0,'uploaded_size':0")
        .replace("OPTIONS", "{'show_progress_numbers':false,'show_transfer_speeds':false}")
        .replace("DISK", "{'external_id':'ABCDEF01-2345-4678-9ABC-DEF012345678','kind':'msdos',"
                         "'name':'Card','sort_index':0}")
        .replace("UUID", "0000000A-000B-400C-800D-00000000000E")
        .replace('\'', '"');
}

QString describe(const AnyThrottlable& any)
{
    const HTTPCall call =
        std::visit([](const auto& value) -> HTTPCall { return value.request(); }, any);
    const auto level = static_cast<int>(ThrottlingRequest{any}.priorityLevel());
    return QString("%1 %2 %3 %4")
        .arg(QString::number(level), call.method().text(), call.path(),
             call.method().body().value_or(""))
        .trimmed();
}

template <typename Value>
bool decodes(const char* json)
{
    return Value::fromJSON(QJsonDocument::fromJson(expand(json).toUtf8()).object()).has_value();
}

TEST(WireFormatTest, EachRequestHasItsPriorityMethodPathAndBody)
{
    const TransferCreate transfer{kID, sampleDisk()};
    const std::pair<AnyThrottlable, const char*> cases[] = {
        {ClientCreate{kID, "Studio", AppName::orvane},
         "0 POST clients "
         "{'app_name':'Orvane','external_id':'UUID','name':'Studio','platform':'macos'}"},
        {ClientCreate{kID, "", AppName::varne, "K"},
         "0 POST clients "
         "{'app_name':'Varne','external_id':'UUID','name':'','platform':'macos','product_key':'K'}"},
        {ClientUpdate{"7", "Edit"}, "0 PUT clients/7 {'name':'Edit'}"},
        {ClientUpdate{.clientID = "7", .enabled = false}, "0 PUT clients/7 {'enabled':false}"},
        {ClientDelete{"7"}, "0 DELETE clients/7"},
        {PincodeCreate{}, "2 POST pincodes ''"},
        {PincodeDelete{}, "2 DELETE pincodes"},
        {SubscriberDelete{}, "2 DELETE subscribers"},
        {SubscriberDelete{"s"}, "2 DELETE subscribers/s"},
        {sampleDisk(), "3 POST sources DISK"},
        {sampleDisk(Disk::DiskType::destination), "3 POST destinations DISK"},
        {DiskDelete{"d"}, "3 DELETE disks/d"},
        {transfer, "4 POST transfers {FIGURES}"},
        {TransferDelete{kID}, "4 DELETE transfers/UUID"},
        {TransferDeleteStale{}, "4 DELETE transfers"},
        {TransferGroupCreate{kID, sampleDisk()},
         "4 POST transfer-groups {'external_id':'UUID','options':OPTIONS,'source':DISK}"},
        {TransferGroupCreate{kID, sampleDisk(), {transfer}},
         "4 POST transfer-groups "
         "{'external_id':'UUID','options':OPTIONS,'source':DISK,'transfers':[{FIGURES}]}"},
        {TransferGroupUpdate{kID, transfer}, "4 POST transfer-groups/UUID/transfers {FIGURES}"},
        {TransferGroupDelete{kID}, "4 DELETE transfer-groups/UUID"},
        {TransferUpdate{kID, {"Done", 4, 3, 2, 1, Transfer::State::completedWithWarnings}},
         "5 PUT transfers/UUID {'description':'Done','external_id':'UUID','options':OPTIONS,"
         "'sequence_index':1,'state':'completed_with_warnings','time_remaining':1,'total_size':4,"
         "'upload_speed':2,'uploaded_size':3}"},
    };
    for (const auto& [request, expected] : cases)
        EXPECT_EQ(describe(request), expand(expected));
}

TEST(WireFormatTest, RepliesNeedEveryMemberWithItsType)
{
    EXPECT_TRUE(decodes<Client>("{'id':'','more':1}"));
    EXPECT_FALSE(decodes<Client>("{}"));
    EXPECT_FALSE(decodes<Pincode>("{'value':123456}"));
    EXPECT_TRUE(
        decodes<Disk>("{'external_id':'UUID','id':'1','name':'n','kind':'k','legacy':false}"));
    EXPECT_FALSE(decodes<Disk>("{'external_id':'UUID','id':'1','name':'n','kind':'k'}"));
    EXPECT_TRUE(decodes<Transfer>("{'external_id':'UUID','id':'1','state':'waiting_for_codex'}"));
    EXPECT_FALSE(decodes<Transfer>("{'external_id':'UUID','id':'1','state':''}"));
    EXPECT_FALSE(decodes<Transfer>("{'external_id':'UUIDx','id':'1','state':'queued'}"));
    EXPECT_TRUE(decodes<TransferGroup>("{'external_id':'UUID','id':'1','transfers':null}"));
    EXPECT_FALSE(decodes<TransferGroup>("{'external_id':'UUID','id':'1','transfers':[{}]}"));
    EXPECT_FALSE(decodes<TransferGroup>("{'external_id':'UUID','id':'1','transfers':'none'}"));
}

TEST(WireFormatTest, EachTransferCountsItsAttemptsUntilAReplySaysCompleted)
{
    const QUuid first = QUuid::createUuid();
    const auto draw = [](const QUuid& id) {
        const auto body = sampleUpdate(id, 0).request().method().body();
        return QJsonDocument::fromJson(*body)["sequence_index"].toInt();
    };
    const auto reply = [&](const char* state) {
        const QString id = first.toString(QUuid::WithoutBraces);
        ASSERT_TRUE(
            Transfer::fromJSON(QJsonObject{{"external_id", id}, {"id", "1"}, {"state", state}}));
    };
    EXPECT_EQ(draw(first), 1);
    EXPECT_EQ(draw(QUuid::createUuid()), 1);
    reply("failed");
    EXPECT_EQ(draw(first), 2);
    reply("completed");
    EXPECT_EQ(draw(first), 1);
}

TEST(ConnectAddressTest, OnlyAPreReleaseFollowsAUsableServerLink)
{
    const auto restore = qScopeGuard([version = QCoreApplication::applicationVersion()] {
        QCoreApplication::setApplicationVersion(version);
    });
    EXPECT_TRUE(connectServiceRoot().isEmpty());
    UserDefaults::standard().setValue(serviceSettingKey(Service::connect), "https://live.test");

    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"2.5", "https://other.test", "live"},    {"2.5a3", "https://other.test", "other"},
        {"2.5β2", "https://other.test", "other"}, {"2.5b1", "not a url", "live"},
        {"2.5b1", "http://other.test", "live"},
    };
    for (const auto& [version, link, host] : cases) {
        QCoreApplication::setApplicationVersion(version);
        UserDefaults::standard().setValue("QVIDefaultsConnectServerLink", link);
        EXPECT_EQ(connectServiceRoot().toString(), QString("https://%1.test/api/2.0").arg(host));
    }
}

TEST(DeviceUUIDTest, LastsAndHidesTheMachineID)
{
    const TemporaryFolder folder;
    const std::string path = folder.path() + "/machine-id";
    const QUuid fallback = deviceUUID(path);
    EXPECT_FALSE(fallback.isNull());
    ASSERT_TRUE(writeFileAtomically(path, "uninitialized\n"));
    EXPECT_EQ(deviceUUID(path), fallback);

    // Registrations made by earlier versions must keep their identity.
    ASSERT_TRUE(writeFileAtomically(path, "0123456789abcdef0123456789abcdef\n"));
    EXPECT_EQ(deviceUUID(path).toString(QUuid::WithoutBraces),
              "b10c0e40-bce9-59b0-82dd-d9a4b8d49f1c");
}

} // namespace
} // namespace orvane::test
