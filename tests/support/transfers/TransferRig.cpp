#include "tests/support/transfers/TransferRig.h"

#include "engine/logs/QVLLogInfo.h"
#include "engine/record/QVLDiskFolder.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace orvane::test {

namespace {

constexpr auto kTransferLimit = 150s;

void await(const std::string& what, const std::function<bool()>& condition)
{
    if (!waitUntil(condition))
        throw std::runtime_error("Gave up waiting for " + what);
}

} // namespace

QString WatchedTransfer::logSection(const QString& title) const
{
    return log.section("\n-- " + title, 1).section("\n-- ", 0, 0);
}

std::vector<std::string> WatchedTransfer::pathsIn(const QString& title) const
{
    std::vector<std::string> paths;
    for (const QString& line : logSection(title).split('\n')) {
        const std::string value = line.mid(25).toStdString();
        if (line.startsWith('#'))
            paths.push_back(value);
        else if (line.startsWith("Path:") && value != "/" && !paths.empty())
            paths.back() = joinPath(value, paths.back());
    }
    return paths;
}

std::optional<int> WatchedTransfer::itemsArchived() const
{
    const auto found = QRegularExpression("\nItems Archived: +(\\d+)\n").match(log);
    return found.hasMatch() ? std::optional(found.captured(1).toInt()) : std::nullopt;
}

std::vector<std::string> WatchedTransfer::hashedFiles() const
{
    std::vector<std::string> files;
    if (hashListPath.empty())
        return files;
    QXmlStreamReader xml(QByteArray::fromStdString(readFile(hashListPath).value_or("")));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"file")
            files.push_back(xml.readElementText().toStdString());
    }
    return files;
}

TransferRig::TransferRig(const sim::LibraryDescription& description)
    : m_driveRig(description)
    , m_warningObserver(NotificationCenter::defaultCenter().observe(
          QVLNotificationAppWarningOccurred,
          [this](const AppWarning& warning) { m_warnings.push_back(warning); }))
{
    // The lists of an earlier rig in the same home are not those of this rig's transfers.
    for (const auto& name : listDirectory(QVLLogInfo::mediaHashListsFolder()).value_or(Paths{}))
        m_hashLists.insert(name);
    for (int number = 0; number < std::ssize(description.drives); ++number) {
        m_drives.push_back(m_driveRig.drive(number));
        if (drive(number)->state() == QVTLTODriveState::NotMounted)
            mount(number);
    }
}

TransferRig::~TransferRig()
{
    // A step that a fault has paused could not be waited for.
    library().clearFaults();
}

void TransferRig::changeTape(const QString& barcode, int number)
{
    if (drive(number)->isMounted()) {
        ASSERT_TRUE(succeeded(unmount(number)));
    }
    if (const QString present = library().drive(number).barcode; !present.isEmpty())
        library().remove(present);
    waitForState(drive(number), QVTLTODriveState::NotLoaded);
    library().insert(barcode, sim::inDrive(number));
    mount(number);
}

WatchedTransfer& TransferRig::queueArchive(const Paths& sources, const std::string& folderOnTape,
                                           int number)
{
    return queue(m_archives, QVLDiskFolder::withPaths(sources),
                 destinationOnTape(folderOnTape, number));
}

WatchedTransfer& TransferRig::queueSpanningArchive(const Paths& sources,
                                                   const std::string& folderOnTape)
{
    const auto source = QVLDiskFolder::withPaths(sources);
    source->setSpanningAllowed(true);
    source->setIsSpanningPossible([this] { return m_archives.unfinishedTransfersCount() < 2; });
    return queue(m_archives, source, destinationOnTape(folderOnTape, 0));
}

WatchedTransfer& TransferRig::queueNextPart(const WatchedTransfer& previous)
{
    const auto& source = previous.spanningSource;
    if (!source)
        throw std::runtime_error("The archive did not ask for another tape");
    return queue(m_archives, source, destinationOnTape(source->transferSize().relativePath(), 0));
}

WatchedTransfer& TransferRig::queueRetrieve(const Paths& onTape, const std::string& destination,
                                            int number)
{
    const auto root = drive(number)->rootFileItem();
    root->deselect();
    for (const auto& path : onTape.empty() ? Paths{""} : onTape) {
        auto* item = root.get();
        for (const auto& name : pathComponents(path))
            item = item ? item->childWithName(name, true) : nullptr;
        if (!item)
            throw std::runtime_error("Not on the tape: " + path);
        item->select();
    }
    return queue(m_retrieves, std::make_shared<QVLDriveFolder>(drive(number)),
                 QVLDiskFolder::withPath(destination));
}

WatchedTransfer& TransferRig::finish(WatchedTransfer& transfer)
{
    if (waitUntil([&] { return transfer.controller->isFinished(); }, kTransferLimit))
        return transfer;

    QString message = "Gave up waiting for the transfer, which is at "
                      + QVLStringFromTransferState(transfer.controller->state());
    for (const AppWarning& warning : m_warnings)
        message += "\nUnanswered: " + warning.error.toString();
    throw std::runtime_error(message.toStdString());
}

AppWarning TransferRig::takeWarning()
{
    await("a warning", [this] { return !m_warnings.empty(); });
    AppWarning warning = m_warnings.front();
    m_warnings.pop_front();
    return warning;
}

void TransferRig::answer(const AppWarning& warning, int returnCode, const QString& text)
{
    warning.continueBlock({.returnCode = returnCode, .textField = text});
}

WatchedTransfer& TransferRig::queue(QVLTransferArrayController& scheduler,
                                    const std::shared_ptr<QVLFolder>& source,
                                    const std::shared_ptr<QVLFolder>& destination)
{
    WatchedTransfer& transfer = m_transfers.emplace_back();
    transfer.controller = scheduler.transferControllerWithSourceFolder(
        source, destination, [&transfer](const QVITransferInfo& record) {
            transfer.spanningSource = record.sourceFolder();
        });
    QObject::connect(transfer.controller.get(), &QVLTransferController::stateChanged,
                     [&transfer](QVLTransferState state) { transfer.states.push_back(state); });
    QObject::connect(transfer.controller.get(), &QVLTransferController::finished,
                     [this, &transfer] { takeOutcome(transfer); });
    scheduler.addTransferController(transfer.controller);
    scheduler.start();
    return transfer;
}

std::shared_ptr<QVLDriveFolder> TransferRig::destinationOnTape(const std::string& folder,
                                                               int number) const
{
    auto destination = std::make_shared<QVLDriveFolder>(drive(number));
    destination->replaceRootFileItemSelectionWithNewPath(folder);
    return destination;
}

void TransferRig::takeOutcome(WatchedTransfer& transfer)
{
    transfer.state = transfer.controller->state();
    transfer.detail = transfer.controller->detail();
    transfer.errors = transfer.controller->transferInfo()->errors();
    transfer.log = toQString(readFile(transfer.controller->transferLogFilePath()).value_or(""));

    const std::string folder = QVLLogInfo::mediaHashListsFolder();
    for (const auto& name : listDirectory(folder).value_or(Paths{})) {
        if (m_hashLists.insert(name).second)
            transfer.hashListPath = joinPath(folder, name);
    }
}

} // namespace orvane::test
