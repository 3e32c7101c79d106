#pragma once

#include "app/base/QVLFlowItemViewModel.h"
#include "tapekit/drives/QVTLTODrive.h"

#include <QIcon>

namespace orvane {

/// What a drive's tile says and offers. The tile owns it; changed() follows any of its inputs.
class QVLDriveCollectionViewItemViewModel : public QObject {
    Q_OBJECT

public:
    QVLDriveCollectionViewItemViewModel(QVTLTODrivePtr drive, QVLType type);

    /// The picture that stands for a drive wherever one is shown.
    static QIcon iconForDrive(const QVTLTODrive& drive);
    /// Whether a transfer of the opposite direction has the drive, seen from a panel of `type`.
    static bool isHeldByOtherFlow(const QVTLTODrive& drive, QVLType type);

    const QVTLTODrivePtr& drive() const { return m_drive; }
    QVLType type() const { return m_type; }

    bool selected() const { return m_selected; }
    void setSelected(bool selected) { change(m_selected, selected); }
    void setHasMouse(bool hasMouse) { change(m_hasMouse, hasMouse); }

    // The tile

    QIcon image() const { return iconForDrive(*m_drive); }
    bool driveActivity() const { return m_drive->active(); }
    bool driveGreyout() const;
    QString textString() const { return m_drive->name(); }
    QString textToolTip() const;
    QString volumeSerialNumber() const { return m_drive->barcode(); }
    QString actionButtonTitle() const;
    bool actionButtonHide() const;
    /// The status line and the action button take turns.
    bool hideSubTextField() const { return !actionButtonHide(); }
    QString subTextString() const;
    /// "Catalogue incomplete" while the tape's catalogue is, over the pointer too; otherwise empty.
    QString catalogWarning() const;
    /// What the tape's catalogue lacks and what to do, while it is incomplete.
    QString catalogWarningToolTip() const;

    // Its menu

    bool menuEnabled() const;
    QString selectString() const;
    bool selectFilesEnabled() const;
    QString mountTitle() const;
    bool mountEnabled() const;
    QString loadTitle() const;
    bool loadEnabled() const;
    bool libraryHidden() const { return !m_drive->isInLibrary(); }
    bool libraryEnabled() const;
    QString formatString() const;
    bool formatEnabled() const;
    bool renameEnabled() const;
    bool repairEnabled() const { return renameEnabled(); }
    QString createManifestString() const { return tr("Create Manifest"); }
    bool createManifestEnabled() const;

signals:
    void changed();

protected:
    /// Watches the whole application for the Alt key.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using State = QVTLTODriveState;

    /// What is asked of the tape's tree, which may be large.
    struct Content {
        quint64 usedSize = 0;
        std::optional<QString> selectionDescription;
    };

    void change(bool& member, bool value);
    bool isState(std::initializer_list<State> states) const;
    bool warnsOfCatalog() const;
    bool isCompatible() const;
    bool isWritable() const;
    bool isFree() const;
    bool allowsChoosing() const;
    const Content& content() const;
    QString busyStatus() const;
    QString sourceStatus() const;
    QString destinationStatus() const;
    static QString sizeText(quint64 size, const QString& word);

    const QVTLTODrivePtr m_drive;
    const QVLType m_type;
    bool m_selected = false;
    bool m_hasMouse = false;
    bool m_isAltHeld = false;
    mutable std::optional<Content> m_content;
};

} // namespace orvane
