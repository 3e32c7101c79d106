#include "app/drives/sheets/QVLDriveFormatViewModel.h"

#include "engine/record/TransferPreferences.h"
#include "platform/Queues.h"
#include "platform/ValueTransformers.h"
#include "tapekit/base/LTFSArguments.h"
#include "tapekit/catalog/CatalogedContent.h"

#include <QDate>
#include <QLocale>

namespace orvane {

namespace {

constexpr int kPlainFormatType = 1;

QString tapeIdentity(const QVTLTODrive& drive)
{
    const QString name = drive.tapeName();
    // The serial that the sheet's own field shows, where the cartridge has one.
    QString serial = drive.barcode();
    if (serial.isEmpty())
        serial = drive.volumeSerialNumber();
    if (name.isEmpty() && serial.isEmpty())
        return QVLDriveFormatViewModel::tr("The tape");
    if (serial.isEmpty())
        return QVLDriveFormatViewModel::tr("The tape “%1”").arg(name);
    if (name.isEmpty())
        return QVLDriveFormatViewModel::tr("The tape with serial %1").arg(serial);
    return QVLDriveFormatViewModel::tr("The tape “%1” (serial %2)").arg(name, serial);
}

QString filesText(quint64 files)
{
    return files == 1 ? QVLDriveFormatViewModel::tr("1 file")
                      : QVLDriveFormatViewModel::tr("%1 files").arg(QLocale().toString(files));
}

QString indexedContentWarning(const QVTLTODrive& drive, const TapeContent& content)
{
    return QVLDriveFormatViewModel::tr("%1 holds %2, %3 in use. Erasing deletes them all.")
        .arg(tapeIdentity(drive), filesText(content.files),
             QVIDiskSpaceToStringValueTransformer::transformedValue(content.bytes)
                 .replace(' ', QChar::Nbsp));
}

QString catalogedContentWarning(const QString& identity, const CatalogedContent& content,
                                bool isIncomplete)
{
    // The count of an incomplete catalogue is less than the tape may hold.
    if (isIncomplete)
        return QVLDriveFormatViewModel::tr(
                   "%1 has not been read since it was loaded. Its catalogue lists %2, but the "
                   "catalogue is incomplete, so the tape may hold more. Erasing deletes all that "
                   "it holds.")
            .arg(identity, filesText(content.files));
    if (content.files == 0)
        return QVLDriveFormatViewModel::tr(
                   "%1 has not been read since it was loaded, and its catalogue lists no files.")
            .arg(identity);
    return QVLDriveFormatViewModel::tr("%1 has not been read since it was loaded. Its catalogue "
                                       "lists %2. Erasing deletes them all.")
        .arg(identity, filesText(content.files));
}

QString unknownContentWarning(const QString& identity)
{
    return QVLDriveFormatViewModel::tr(
               "%1 may hold data: it has not been read since it was loaded.")
        .arg(identity);
}

} // namespace

QVLDriveFormatViewModel::QVLDriveFormatViewModel(CommandBlock formatBlock,
                                                 CompletionBlock completionBlock)
    : QVLDriveEventViewModel(nullptr, std::move(completionBlock))
    , m_formatBlock(std::move(formatBlock))
{
    setViewTitle(tr("Erase LTO Tape?"));
    setViewDescription(tr(
        "Erasing a tape will delete all data stored on it, and cannot be undone. Provide a name and serial (must be 6 characters), and click Erase to proceed."));
    setFirstButtonTitle(tr("Erase"));
    setSecondButtonTitle(tr("Cancel"));
}

void QVLDriveFormatViewModel::prepopulateWithDrive(const QVTLTODrivePtr& drive)
{
    resetForDrive(drive);
    describeContentOf(*drive);
    const QString barcode = drive->barcode();
    const bool isLabelled = !barcode.isEmpty() && drive->isInLibrary();
    if (isLabelled)
        m_tapeName = barcode;
    if (!barcode.isEmpty())
        m_tapeBarcode = validTapeBarcode(barcode);
    else if (preferences::prepopulateSerial())
        m_tapeBarcode = QDate::currentDate().toString("yyMMdd");

    // A serial that is both locked and refused would make the tape impossible to format.
    m_canEnableTapeBarcodeTextField = !isLabelled || !isValidTapeBarcode(m_tapeBarcode);
    emit textsChanged();
}

void QVLDriveFormatViewModel::describeContentOf(const QVTLTODrive& drive)
{
    const quint64 lookup = ++m_contentLookups; // An answer for an earlier showing is stale.
    if (const auto content = drive.lastIndexedContent()) {
        m_mayHoldData = content->files > 0;
        m_contentWarning = m_mayHoldData ? indexedContentWarning(drive, *content) : QString();
        return;
    }

    // Until the tape is read, its catalogue says what it held when it last was. A blank tape that
    // the catalogue does not know holds nothing that an application wrote.
    const bool isBlank = drive.state() == QVTLTODriveState::Unformatted;
    m_mayHoldData = true;
    m_contentWarning.clear();
    const auto answer = bindToMain(this, [this, lookup, isBlank, identity = tapeIdentity(drive),
                                          isIncomplete = drive.catalogIsIncomplete()](
                                             const std::optional<CatalogedContent>& listed) {
        if (lookup != m_contentLookups)
            return;
        m_mayHoldData = listed || !isBlank;
        m_contentWarning = listed    ? catalogedContentWarning(identity, *listed, isIncomplete)
                           : isBlank ? QString()
                                     : unknownContentWarning(identity);
        m_isLookingUpContent = false;
        emit textsChanged();
    });
    m_isLookingUpContent = true;
    runInBackground([answer, name = drive.tapeName(), barcode = drive.barcode()] {
        answer(CatalogedContent::forTape(name, barcode));
    });
}

void QVLDriveFormatViewModel::setTapeName(const QString& name)
{
    if (isValidTapeName(name))
        m_tapeName = name;
}

void QVLDriveFormatViewModel::setTapeBarcode(const QString& barcode)
{
    if (isValidTapeBarcode(barcode))
        m_tapeBarcode = barcode;
}

int QVLDriveFormatViewModel::formatType() const
{
    return m_formatForDiscoveryChannel ? kQVTLTOLTFSFormatTypeWithMetadataRule : kPlainFormatType;
}

QString QVLDriveFormatViewModel::validTapeBarcode(const QString& text)
{
    return text.left(kQVTLTOLTFSArgumentTapeBarcodeLength).toUpper();
}

bool QVLDriveFormatViewModel::isValidTapeBarcode(const QString& barcode)
{
    const bool isValidBarcodeLength =
        barcode.isEmpty() || barcode.size() == kQVTLTOLTFSArgumentTapeBarcodeLength;
    return isValidBarcodeLength
           && std::ranges::all_of(barcode, [](QChar c) { return c.isUpper() || c.isDigit(); });
}

bool QVLDriveFormatViewModel::isValidTapeName(const QString& name)
{
    return !name.isEmpty() && isLegalTapeName(name);
}

void QVLDriveFormatViewModel::firstButtonPressed()
{
    if (!isValidTapeName(m_tapeName) || !isValidTapeBarcode(m_tapeBarcode))
        return;

    emit eventActiveSignal(true);
    resetErrors();
    m_formatBlock({
        {kQVTLTOLTFSArgumentTapeNameKey, m_tapeName},
        {kQVTLTOLTFSArgumentTapeBarcodeKey, m_tapeBarcode},
        {kQVTLTOLTFSFormatTypeKey, formatType()},
        {kQVTLTOLTFSUseCompressionKey, m_useCompression},
        {kQVTLTOLTFSCommandTypeKey, static_cast<int>(QVTLTODriveCommand::Format)},
    });
}

void QVLDriveFormatViewModel::secondButtonPressed()
{
    cancel();
    resetTextFields();
}

void QVLDriveFormatViewModel::handleCompletion(const std::optional<QVLDriveEvent>& event)
{
    if (!event || event->command != QVTLTODriveCommand::Format || !isOwnDrive(*event))
        return;

    // The tool prints errors on good days too, and can fail without printing any.
    if (event->error)
        addError(*event->error);
    else
        resetErrors();
    QVLDriveEventViewModel::handleCompletion(event);
    if (!event->error)
        resetTextFields();
}

void QVLDriveFormatViewModel::resetTextFields()
{
    m_tapeName.clear();
    m_tapeBarcode.clear();
}

} // namespace orvane
