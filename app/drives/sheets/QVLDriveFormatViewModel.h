#pragma once

#include "app/drives/sheets/QVLDriveEventViewModel.h"

namespace orvane {

/// The entries of the format sheet. It hands them to its host's format block, and the host feeds
/// the command's events back in. The sheet completes whether or not the format worked; failed()
/// tells which.
class QVLDriveFormatViewModel : public QVLDriveEventViewModel {
    Q_OBJECT

public:
    QVLDriveFormatViewModel(CommandBlock formatBlock, CompletionBlock completionBlock);

    /// Readies the model for a showing: it forgets the last outcome, and fills in what the drive
    /// knows about its cartridge.
    void prepopulateWithDrive(const QVTLTODrivePtr& drive);

    // The setters ignore a text that is not valid.
    const QString& tapeName() const { return m_tapeName; }
    void setTapeName(const QString& name);
    const QString& tapeBarcode() const { return m_tapeBarcode; }
    void setTapeBarcode(const QString& barcode);
    bool canEnableTapeBarcodeTextField() const { return m_canEnableTapeBarcodeTextField; }

    /// Names the tape and what it holds: what its index held when it was read, else what its
    /// catalogue lists, which is looked up on another thread, so the text follows with
    /// textsChanged(). Empty for a tape known to hold nothing.
    const QString& contentWarning() const { return m_contentWarning; }
    /// Unless the tape's index, read since it was loaded, holds no file, or it is blank and the
    /// catalogue does not know it, the sheet never erases on Return alone.
    bool mayHoldData() const { return m_mayHoldData; }
    bool isLookingUpContent() const { return m_isLookingUpContent; }

    /// That delivery format keeps metadata.xml in the index partition.
    bool formatForDiscoveryChannel() const { return m_formatForDiscoveryChannel; }
    int formatType() const;
    void formatTypePressed() { m_formatForDiscoveryChannel = !m_formatForDiscoveryChannel; }
    bool useCompression() const { return m_useCompression; }
    void compressionTypePressed() { m_useCompression = !m_useCompression; }

    /// Cuts the text to a serial's length, in upper case.
    static QString validTapeBarcode(const QString& text);
    /// A tape may go without a serial.
    static bool isValidTapeBarcode(const QString& barcode);
    static bool isValidTapeName(const QString& name);

    void firstButtonPressed() override;
    void secondButtonPressed() override;
    void handleCompletion(const std::optional<QVLDriveEvent>& event) override;

private:
    void describeContentOf(const QVTLTODrive& drive);
    void resetTextFields();

    CommandBlock m_formatBlock;
    QString m_contentWarning;
    bool m_mayHoldData = true;
    bool m_isLookingUpContent = false;
    quint64 m_contentLookups = 0;
    QString m_tapeName;
    QString m_tapeBarcode;
    bool m_canEnableTapeBarcodeTextField = true;
    bool m_formatForDiscoveryChannel = true;
    bool m_useCompression = true;
};

} // namespace orvane
