#pragma once

#include "app/base/QVLFlowItemViewModel.h"

#include <QIcon>

#include <memory>

namespace orvane {

class QVLFolder;

/// What the tile of a folder shows. The tile owns it, and a changed selection gets a new tile, so
/// all that needs the disk is asked only once.
class QVLFoldersCollectionViewItemViewModel : public QObject {
    Q_OBJECT

public:
    QVLFoldersCollectionViewItemViewModel(std::shared_ptr<QVLFolder> folder, QVLType type);

    const QVLFolder& folder() const { return *m_folder; }
    const QString& folderName() const { return m_folderName; }
    const QIcon& folderIcon() const { return m_folderIcon; }

    /// The bytes of a selection that is read, or the free bytes of one that is written to.
    std::uint64_t size() const;
    QString sizeDescription() const;
    QString subTextString() const;

    static QString selectString() { return tr("Change selection..."); }
    static QString addString() { return tr("Add to selection..."); }
    static QString clearString() { return tr("Clear"); }

signals:
    void sizeChanged();

private:
    bool showsFreeSize() const;

    const std::shared_ptr<QVLFolder> m_folder;
    const QVLType m_type;
    const QString m_folderName;
    const QIcon m_folderIcon;
    const std::uint64_t m_freeSize;
};

} // namespace orvane
