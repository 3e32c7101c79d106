#include "engine/logs/QVLTapeManifestManager.h"

#include "engine/logs/LogFile.h"
#include "engine/logs/LogTexts.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/Program.h"
#include "platform/Text.h"
#include "platform/ValueTransformers.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tapekit/content/TreeSnapshot.h"
#include "tapekit/drives/QVTLTODrive.h"

#include <climits>

namespace orvane {

namespace {

constexpr int kSizeWidth = 10;
constexpr std::uint64_t kItemsPerLogLine = 10'000;
constexpr std::size_t kLongestName = NAME_MAX - std::string_view(" 99999.txt").size();

QString nameOrPlaceholder(const QString& name)
{
    return name.isEmpty() ? toQString(kQVITapeNamelessString) : name;
}

void listItems(const QVTLTFSFileItem& root, LogFile& file)
{
    const std::size_t rootLength = root.encodedPath().size();
    std::uint64_t count = 0;
    root.enumerateSortedLeaves([&](const std::string& encodedPath, const struct stat& status) {
        const std::string_view path = std::string_view(encodedPath).substr(rootLength);
        if (path.empty())
            return;
        const QString size = QVIDiskSpaceToStringValueTransformer::transformedValue(
            static_cast<std::uint64_t>(status.st_size));
        file.append(stringByAppendingLine(size, printableName(path), kSizeWidth));
        if (++count % kItemsPerLogLine == 0)
            sendLogMessage(QString("Tape Manifest - found %1 items").arg(count));
    });
}

Result<void> writeManifest(const QVTLTODrive& drive, const std::string& path)
{
    auto file = LogFile::createDraftIn(parentPath(path));
    if (!file)
        return failure(file.error());
    const auto tree = drive.rootFileItem();
    const auto root = tree ? snapshotOfTree(tree) : nullptr;
    file->append(
        QVLTapeManifestManager::manifestHeaderForDrive(drive, root ? root->totalSize() : 0));
    if (root)
        listItems(*root, *file);
    return file->replace(path);
}

} // namespace

Result<std::string> QVLTapeManifestManager::createManifestForDrive(const QVTLTODrive& drive,
                                                                   const std::string& folder)
{
    if (const auto created = initRoot(); !created)
        return failure(created.error());
    const std::string path =
        folder.empty()
            ? filePathForDrive(&drive)
            : joinPath(folder, filenameForTapeWithName(drive.name(), drive.barcode()) + ".txt");

    sendLogMessage(logName() + " - " + logDescription());
    if (const auto written = writeManifest(drive, path); !written) {
        sendLogMessage(logName() + " - ERROR: " + written.error().toString());
        return failure(written.error());
    }
    sendLogMessage(logName() + " - " + logResults());
    desktop::reveal(path);
    return path;
}

void QVLTapeManifestManager::openManifestsLocation()
{
    if (initRoot())
        desktop::openPath(rootPath());
}

std::string QVLTapeManifestManager::rootPath()
{
    return joinPath(places::dataFolder(), "Manifests");
}

Result<void> QVLTapeManifestManager::initRoot()
{
    return createDirectories(rootPath());
}

std::string QVLTapeManifestManager::filenameForTapeWithName(const QString& name,
                                                            const QString& barcode)
{
    const QString suffix = barcode.isEmpty() ? QString() : " (" + barcode + ')';
    return safeFileName("Orvane Manifest - " + nameOrPlaceholder(name) + suffix, kLongestName);
}

std::string QVLTapeManifestManager::filePathForDrive(const QVTLTODrive* drive)
{
    if (!drive)
        return rootPath();
    const auto base =
        joinPath(rootPath(), filenameForTapeWithName(drive->name(), drive->barcode()));
    std::string path = base + ".txt";
    for (int counter = 1; itemExists(path); ++counter)
        path = base + ' ' + std::to_string(counter) + ".txt";
    return path;
}

QString QVLTapeManifestManager::manifestHeaderForDrive(const QVTLTODrive& drive,
                                                       std::uint64_t bytesOnTape)
{
    const QString barcode = drive.barcode();
    const QStringList lines{
        QString("%1 - v%2 (%3)")
            .arg(program::displayName(), program::version(), program::buildNumber()),
        {},
        hostAndUserText(),
        shortDateAndMediumTimeText(QDateTime::currentDateTime()),
        {},
        "Tape Name:   " + nameOrPlaceholder(drive.name()),
        "Tape Serial: " + (barcode.isEmpty() ? "-" : barcode),
        "Tape Size:   " + QVIDiskSpaceToStringValueTransformer::transformedValue(bytesOnTape),
    };
    return lines.join('\n') + "\n\n";
}

QString QVLTapeManifestManager::logName()
{
    return "Tape Manifest";
}

QString QVLTapeManifestManager::logDescription()
{
    return "Creating a new manifest...";
}

QString QVLTapeManifestManager::logResults()
{
    return "Finished creating a new manifest.";
}

} // namespace orvane
