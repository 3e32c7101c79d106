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

    /// Names the tape and what it holds, unless it is blank or known to be empty. A sheet with
    /// such a warning never erases on Return alone.
    const QString& contentWarning() const { return m_contentWarning; }
    bool mayHoldData() const { return !m_contentWarning.isEmpty(); }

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
    void resetTextFields();

    CommandBlock m_formatBlock;
    QString m_contentWarning;
    QString m_tapeName;
    QString m_tapeBarcode;
    bool m_canEnableTapeBarcodeTextField = true;
    bool m_formatForDiscoveryChannel = true;
    bool m_useCompression = true;
};

} // namespace orvane
