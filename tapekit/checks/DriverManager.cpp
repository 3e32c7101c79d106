#include "tapekit/checks/DriverManager.h"

#include "platform/Desktop.h"
#include "platform/Download.h"
#include "platform/Files.h"
#include "platform/HttpClient.h"
#include "platform/Paths.h"
#include "platform/Queues.h"
#include "platform/Services.h"
#include "tapekit/checks/AdviceTexts.h"
#include "tapekit/checks/Shell.h"
#include "tapekit/checks/TextHelpers.h"

#include <QStandardPaths>

namespace orvane {
namespace {

using DownloadType = DriverManager::DownloadType;

constexpr auto kDownloadPatience = 1h;
constexpr qint64 kLargestDownload = 512 * kMebibyte;
constexpr auto kReadMeDelay = 1500ms;
const QString kDownloadsPath = "/external/orvane/";
const QString kSecurityReadMePath = "/app/orvane/securityreadme";
const QString kTarnbyHelpPath = "/app/orvane/tarnby/";

struct Package {
    QString path;
    QString fileName;
};

const std::map<HostbusAdapter, Package> kAdapterPackages{
    {Atto::v2, {"hba/atto-6", "ATTO_HBA_v2.pkg"}},
    {Atto::v5_GT, {"hba/atto-GT", "ATTO_HBA_v5.pkg"}},
    {Areca::intel, {"hba/areca", "ARECA_HBA.pkg"}},
    {Areca::appleSilicon, {"hba/arecaM1", "ARECA_HBA_M1.pkg"}},
    {Areca::intel1886, {"hba/areca1886-intel", "ARECA_HBA.pkg"}},
    {Areca::appleSilicon1886, {"hba/areca1886-apple", "ARECA_HBA_M1.pkg"}},
};

/// The serial numbers of Velder enclosures that have an ATTO adapter. The others up to the last
/// have an Areca adapter, and of later ones nothing is known.
struct SerialRange {
    qint64 first;
    qint64 last;
    Atto driver;
};

constexpr SerialRange kVelderSerials[] = {
    {40133, 46947, Atto::v2},
    {46948, 49999, Atto::v5_GT},
    {60053, 69399, Atto::v2},
};
constexpr qint64 kLastKnownVelderSerial = 69399;

/// Tarnby's other enclosures changed their adapter once, after this one.
constexpr qint64 kLastSerialWithAttoV2 = 63707;

struct PackageOf {
    static Package fromVendor(const QString& component, Vendor vendor)
    {
        return {(component + '/' + nameOf(vendor)).toLower(),
                nameOf(vendor).toUpper() + '_' + component + ".pkg"};
    }

    Package operator()(DriverManager::LTFS ltfs) const { return fromVendor("LTFS", ltfs.vendor); }
    Package operator()(DriverManager::ICU icu) const { return fromVendor("ICU", icu.vendor); }
    Package operator()(const HostbusAdapter& adapter) const { return kAdapterPackages.at(adapter); }
    Package operator()(DriverManager::Catalogs) const { return {"catalog", "Orvane Catalog.pkg"}; }
    Package operator()(DriverManager::Dependencies) const { return {"dependencies/fuse26", {}}; }
    Package operator()(DriverManager::FuseVersion version) const
    {
        return {version == DriverManager::FuseVersion::v4 ? "fuse" : "fuse26", "FUSE.dmg"};
    }
};

std::optional<QUrl> downloadURL(const DownloadType& type)
{
    const auto server = serviceAddress(Service::downloads);
    if (!server)
        return std::nullopt;
    return appendingPath(*server, kDownloadsPath + std::visit(PackageOf(), type).path);
}

QString fileNameForDownloadedDriver(const DownloadType& type)
{
    if (std::holds_alternative<DriverManager::Dependencies>(type))
        qFatal(
            "fileNameForDownloadedDriver(of:) called with .dependencies, which is not a valid case for this method.");
    return std::visit(PackageOf(), type).fileName;
}

std::optional<QUrl> webPage(const QString& path)
{
    const auto site = serviceAddress(Service::productPage);
    return site ? std::optional(site->resolved(QUrl(path))) : std::nullopt;
}

/// Nothing vouches for what the file holds, so it is shown and never opened.
void saveAndReveal(const std::string& file, const QString& fileName)
{
    const std::string folder =
        QStandardPaths::writableLocation(QStandardPaths::DownloadLocation).toStdString();
    const std::string destination = joinPath(folder, fileName.toStdString());
    const auto saved =
        createDirectories(folder).and_then([&] { return copyFileAtomically(file, destination); });
    if (saved)
        return desktop::reveal(destination);
    writeToStandardOutput("Download failed with error: " + fileName + '\n'
                          + saved.error().toString());
}

DriverManager::Action downloadAction(const std::optional<HostbusAdapter>& adapter)
{
    if (!adapter)
        return {};
    return [adapter = *adapter] { DriverManager::download(adapter); };
}

} // namespace

DriverManager::DriverManager(SystemFactsPtr facts)
    : m_facts(std::move(facts))
{}

void DriverManager::download(const DownloadType& type)
{
    const QString fileName = fileNameForDownloadedDriver(type);
    if (downloadURL(type))
        return download(type,
                        [fileName](const std::string& file) { saveAndReveal(file, fileName); });

    const auto* adapter = std::get_if<HostbusAdapter>(&type);
    presentAdvice(adapter ? advice::installAdapterDriver(*adapter)
                          : advice::nothingToDownload(fileName));
}

void DriverManager::download(const DownloadType& type,
                             const std::function<void(const std::string&)>& completion)
{
    const auto address = downloadURL(type);
    if (!address)
        return writeToStandardOutput("Download failed: no valid path.");

    downloadToTemporaryFile(
        *address, kDownloadPatience, kLargestDownload,
        [completion](const Result<std::string>& file) {
            if (file)
                return completion(*file);
            writeToStandardOutput("Download failed with error: " + file.error().description + '.');
        });
}

DownloadInfo DriverManager::downloadRemedy(const QString& message, const DownloadType& type,
                                           Advice advice)
{
    if (downloadURL(type)) {
        advice.actionTitle = localized("Download");
        advice.action = [type] { download(type); };
    }
    return adviceRemedy(message, advice);
}

void DriverManager::openSecuritySettingsAndReadMe(const QString& enclosureId)
{
    presentAdvice(advice::approveEnclosure(enclosureId));
    if (const auto readMe = webPage(kSecurityReadMePath)) {
        runInBackground([readMe] {
            Clock::sleepFor(kReadMeDelay);
            desktop::openUrl(*readMe);
        });
    }
}

void DriverManager::contact(ThunderboltVendor vendor)
{
    if (vendor != ThunderboltVendor::tarnby)
        return;
    if (const auto page = webPage(kTarnbyHelpPath))
        return desktop::openUrl(*page);
    presentAdvice(advice::contact(prettyVendorName(vendor)));
}

void DriverManager::contactVarne()
{
    if (supportEmail().isEmpty())
        return presentAdvice(advice::contact(localized("your supplier")));
    desktop::openUrl(QUrl("mailto:" + supportEmail()));
}

void DriverManager::commandLineToolsInstall()
{
    presentAdvice(advice::installBuildTools());
}

std::optional<HostbusAdapter>
DriverManager::hostBusAdapterForTarnbySerial(const QString& deviceName, qint64 serial) const
{
    if (!deviceName.contains("Velder"))
        return serial > kLastSerialWithAttoV2 ? Atto::v5_GT : Atto::v2;
    for (const SerialRange& range : kVelderSerials) {
        if (serial >= range.first && serial <= range.last)
            return range.driver;
    }
    if (serial > kLastKnownVelderSerial)
        return std::nullopt;
    return arecaDriver(false, m_facts->isArm());
}

std::optional<HostbusAdapter>
DriverManager::hostBusAdapterForFenmarkSerial(const QString& serial) const
{
    if (serial.isEmpty())
        return std::nullopt;
    const QChar series = serial.front().toLower();
    if (series == 'b')
        return Atto::v5_GT;
    if (series == 'm')
        return Atto::v2;
    return arecaDriver(series == 'c', m_facts->isArm());
}

DriverManager::Action DriverManager::downloadActionForTarnbyDevice(const QString& deviceName,
                                                                   qint64 serial) const
{
    return downloadAction(hostBusAdapterForTarnbySerial(deviceName, serial));
}

DriverManager::Action DriverManager::downloadActionForFenmarkDevice(const QString& serial) const
{
    return downloadAction(hostBusAdapterForFenmarkSerial(serial));
}

} // namespace orvane
