#include "engine/record/QVLDriveFolder.h"

#include "engine/record/QVLBrowserItemStub.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "tapekit/content/NameComparison.h"
#include "tapekit/content/TreeSnapshot.h"
#include "tapekit/drives/QVTLTODrive.h"

namespace orvane {

namespace {

QVTLTFSSelectableFileItem& folderOrPlaceholder(QVTLTFSSelectableFileItem& parent,
                                               const std::string& plainName)
{
    auto* existing = parent.childWithName(plainName, true);
    return existing && existing->isDirectory() ? *existing
                                               : *QVLBrowserItemStub::addTo(parent, plainName);
}

/// What either side does not know proves nothing.
bool contradict(const QString& one, const QString& other)
{
    return !one.isEmpty() && !other.isEmpty() && one != other;
}

} // namespace

QVLDriveFolder::QVLDriveFolder(std::shared_ptr<QVTLTODrive> drive, QVariant tapeIcon)
    : QVLFolder(drive->mountPath(), {})
    , m_drive(std::move(drive))
    , m_tapeIcon(std::move(tapeIcon))
    , m_userInfo(m_drive->tapeInfo())
    , m_tape(m_drive->tapeIdentity())
    , m_volumeSerialNumber(m_drive->volumeSerialNumber())
{
    Item& root = *driveIndex();
    const auto selection = root.selection();
    adoptSelection(root, selection);
    describeSelection(root, selection);
}

QVLDriveFolder::QVLDriveFolder(const QVLDriveFolder& other, Paths selectedPaths)
    : QVLFolder(other.path(), std::move(selectedPaths))
    , m_drive(other.m_drive)
    , m_tapeIcon(other.m_tapeIcon)
    , m_userInfo(other.m_userInfo)
    , m_tape(other.m_tape)
    , m_volumeSerialNumber(other.m_volumeSerialNumber)
    , m_prettyRelativePaths(other.m_prettyRelativePaths)
    , m_prettyRootFolderName(other.m_prettyRootFolderName)
{
    copySpanningSwitchesFrom(other);
    transferSize().setItemsOnSource(other.transferSize().itemsOnSource());
    transferSize().setBytesOnSource(other.size());
}

QVLDriveFolder::~QVLDriveFolder()
{
    discardTree(std::move(m_rootFileItemClone));
}

std::shared_ptr<QVLFolder> QVLDriveFolder::copy() const
{
    return std::shared_ptr<QVLDriveFolder>(new QVLDriveFolder(*this, selectedPaths()));
}

bool QVLDriveFolder::isCartridgeInDrive() const
{
    const QVariantMap now = m_drive->tapeInfo();
    const auto differs = [&](const QString& key) {
        return contradict(m_userInfo.value(key).toString(), now.value(key).toString());
    };
    return !contradict(m_volumeSerialNumber, m_drive->volumeSerialNumber())
           && !differs(kQVTLTOTapeNameKey) && !differs(kQVTLTOSerialNameKey);
}

QString QVLDriveFolder::name() const
{
    return m_userInfo.value(kQVTLTOTapeNameKey, tr("Unknown")).toString();
}

QVTLTFSSelectableFileItem& QVLDriveFolder::rootFileItem()
{
    return m_rootFileItemClone ? *m_rootFileItemClone : *driveIndex();
}

QVTLTFSSelectableFileItem* QVLDriveFolder::destinationFileItem()
{
    Item* item = rootFileItem().childWithPath(destinationPath());
    return item && !item->isStub() ? item : nullptr;
}

void QVLDriveFolder::updateSelectedPathsAndTransferSizeWithItem(QVTLTFSSelectableFileItem& item)
{
    adoptSelection(item, item.selection());
}

bool QVLDriveFolder::updateSelectionFromURLSchemeWithPath(const std::string& path)
{
    const auto onTape = pathRelativeTo(path, this->path());
    return onTape && updateSelectionFromURLSchemeWithPaths({*onTape}).missing.empty();
}

QVLDriveFolder::Lookup
QVLDriveFolder::updateSelectionFromURLSchemeWithPaths(const Paths& relativePaths)
{
    // Only what lies on the tape is encoded; the mount point has the name it has.
    const QVLLTFSStringEncoder encoder(QVLLTFSStringEncoderType::Encode);
    Item& root = rootFileItem();
    const auto select = [&](const std::string& plain) {
        return root.updateSelectionWithPath(
            joinPath(path(), encoder.encodedStringForString(plain)));
    };

    Lookup lookup;
    for (const std::string& plain : relativePaths)
        (select(plain) || select(composedName(plain)) ? lookup.found : lookup.missing)
            .push_back(plain);
    if (!lookup.found.empty()) {
        const auto selection = root.selection();
        adoptSelection(root, selection);
        describeSelection(root, selection);
    }
    return lookup;
}

void QVLDriveFolder::replaceRootFileItemSelectionWithNewPath(const std::string& path)
{
    Item& root = rootFileItem();
    root.deselect();

    Item* folder = &root;
    for (const auto& name : pathComponents(path)) {
        if (name != "/" && name != "." && name != "..")
            folder = &folderOrPlaceholder(*folder, composedName(name));
    }
    folder->selectAsFolder();
    adoptSelection(root, {folder});
    describeSelection(root, {folder});
}

void QVLDriveFolder::duplicateDriveIndexAndSelection(const std::stop_token& stop)
{
    adoptClone(snapshotOfTree(driveIndex(), stop));
}

void QVLDriveFolder::duplicateDestinationOfArchive(std::vector<std::string> names,
                                                   const std::stop_token& stop)
{
    adoptClone(snapshotOfBranch(driveIndex(), {destinationPath(), std::move(names)}, stop));
}

std::string QVLDriveFolder::destinationPath() const
{
    return selectedPaths().empty() ? path() : selectedPaths().back();
}

void QVLDriveFolder::adoptClone(std::unique_ptr<Item> snapshot)
{
    m_driveIndex.reset();
    m_rootFileItemClone = snapshot ? std::move(snapshot) : std::make_unique<Item>(path());

    m_rootFileItemClone->deselect();
    for (const auto& path : selectedPaths())
        m_rootFileItemClone->updateSelectionWithPath(path);
}

/// An empty tree stands in while the drive has none.
const std::shared_ptr<QVTLTFSSelectableFileItem>& QVLDriveFolder::driveIndex()
{
    if (auto index = m_drive->rootFileItem())
        m_driveIndex = std::move(index);
    else if (!m_driveIndex)
        m_driveIndex = std::make_shared<Item>(path());
    return m_driveIndex;
}

void QVLDriveFolder::adoptSelection(const Item& root, const std::vector<Item*>& selection)
{
    Paths paths;
    for (const Item* item : selection)
        paths.push_back(item->path());
    replaceSelectionWithPaths(paths.empty() ? Paths{root.path()} : std::move(paths));
    transferSize().setItemsOnSource(root.amountOfSelectedChildren());
    transferSize().setBytesOnSource(root.selectedSize());
}

void QVLDriveFolder::describeSelection(const Item& root, const std::vector<Item*>& selection)
{
    m_prettyRelativePaths.clear();
    for (const Item* item : selection)
        m_prettyRelativePaths.push_back(item->encodedPathUntilRoot());

    if (selection.size() != 1)
        m_prettyRootFolderName = toQString(root.encodedName());
    else
        m_prettyRootFolderName =
            selection.front() == &root ? "" : toQString(selection.front()->encodedName());
}

} // namespace orvane
