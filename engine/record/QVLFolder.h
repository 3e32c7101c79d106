#pragma once

#include "engine/record/QVLTransferSize.h"
#include "engine/record/TransferErrors.h"

#include <QObject>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stop_token>

namespace orvane {

class QVLDriveFolder;
class QVTLTFSSelectableFileItem;

/// What stands for a folder's selection in the interface, which has the pictures.
struct SelectionIcon {
    enum class Kind { Folder, Folders, File, Files, FileAndFolders, Tape };

    Kind kind = Kind::Files;
    std::string path;  ///< Of the one folder or file.
    QVariant tapeIcon; ///< Whatever the tape's folder was made with; may be empty.
};

/// One side of a transfer: the user's selection below one root, and the tree that goes with it.
///
/// Folders are shared, and made and changed on the main thread. A transfer works on copies of its
/// own, whose selection and tree belong to its steps; only transferSize() is for any thread.
class QVLFolder : public QObject {
    Q_OBJECT

public:
    using Paths = std::vector<std::string>;

    ~QVLFolder() override;

    /// The same selection and spanning switches, with a tree and a transfer size of its own.
    virtual std::shared_ptr<QVLFolder> copy() const = 0;

    /// The volume's name, or the tape's.
    virtual QString name() const = 0;
    /// The root, at or below which all that is selected lies.
    const std::string& path() const { return m_path; }
    virtual QVTLTFSSelectableFileItem& rootFileItem() = 0;
    /// A tape's information; empty for a disk.
    virtual QVariantMap userInfo() const { return {}; }

    // As an end of a transfer

    /// The side that the transfer's errors of this end are put down to.
    virtual ErrorOrigin origin() const = 0;
    /// How the connect service names the medium.
    virtual QString connectKind() const = 0;
    /// As the source: the folders that the transfer stands on, which a tape has none of.
    virtual Paths rootPathsAsSource() const = 0;
    /// As the destination: the root that the copies go below.
    virtual std::string rootPathAsDestination() const = 0;
    /// As the destination: its name for display.
    virtual QString prettyNameAsDestination() const = 0;
    /// The folder itself where it is a tape's; null otherwise.
    virtual QVLDriveFolder* tapeFolder() { return nullptr; }

    // The selection

    const Paths& selectedPaths() const { return m_selectedPaths; }
    void replaceSelectionWithPaths(Paths paths) { m_selectedPaths = std::move(paths); }
    void updateSelectionWithPath(const std::string& path);
    /// Returns whether any of them was not selected yet.
    bool addPaths(const Paths& paths);
    /// Those below the root; one empty path when there are none.
    Paths relativeSelectedPaths() const;
    /// The selected paths by the type of their file system.
    std::map<QString, std::set<std::string>> pathsPerVolumeKind() const;

    // For display

    /// Relative to the root, in plain names.
    virtual Paths prettyRelativePaths() const;
    virtual QString prettyRootFolderName() const;
    /// The one selected name, or "2 folders & 1 file".
    virtual QString prettyDescription() const;
    virtual SelectionIcon prettyIcon() const;
    QString description() const;

    // Sizes

    QVLTransferSize& transferSize() { return m_transferSize; }
    const QVLTransferSize& transferSize() const { return m_transferSize; }
    /// kUnknownSize until it has been counted.
    std::uint64_t size() const { return m_transferSize.bytesOnSource(); }
    void updateSourceItemCountAndSizeFromRootFileItem();
    /// Counts the selection in the background, where that is needed, and then emits sizeChanged().
    virtual void calculateSize() {}
    /// Ends this count and every later one.
    void cancelAllReadActivity() { m_reading.request_stop(); }

    // Spanning

    bool isSpanning() const { return m_transferSize.isSpanning(); }
    bool isSpanningAllowed() const { return m_isSpanningAllowed; }
    void setSpanningAllowed(bool isAllowed) { m_isSpanningAllowed = isAllowed; }
    /// Asked, on the transfer's thread, when the selection does not fit. No block means no.
    bool isSpanningPossible() const { return m_isSpanningPossible && m_isSpanningPossible(); }
    void setIsSpanningPossible(std::function<bool()> block)
    {
        m_isSpanningPossible = std::move(block);
    }
    /// Begins the part of the transfer that goes to this destination.
    void updateWithNextDestination(const QVLFolder& destination, const QVariantMap& tapeInfo);

signals:
    void sizeChanged();

protected:
    QVLFolder(std::string path, Paths selectedPaths);

    void copySpanningSwitchesFrom(const QVLFolder& other);
    std::stop_token readingToken() const { return m_reading.get_token(); }

private:
    const std::string m_path;
    Paths m_selectedPaths;
    QVLTransferSize m_transferSize;
    bool m_isSpanningAllowed = false;
    std::function<bool()> m_isSpanningPossible;
    std::stop_source m_reading;
};

} // namespace orvane

Q_DECLARE_METATYPE(std::shared_ptr<orvane::QVLFolder>)
