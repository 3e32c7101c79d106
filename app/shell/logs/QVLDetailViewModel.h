#pragma once

#include "platform/SerialQueue.h"

#include <QObject>

#include <optional>

namespace orvane {

/// The text of the previewed log. A log may list a million files, so it is read a page at a time,
/// in the background, as far as the reader gets. The split model owns it, on the main thread.
class QVLDetailViewModel : public QObject {
    Q_OBJECT

public:
    QVLDetailViewModel();

    /// Anything but a regular file shows blank. The file that is shown already is read again only
    /// if it has changed.
    void setContentsForPath(const std::string& path);

    /// Does nothing at the end of the file, or while a page is on its way.
    void readNextPage();

signals:
    /// The first page of another file, or of a newer state of the same.
    void updatedDetailContentSignal(const QString& text, bool isSameFile);
    void appendedDetailContentSignal(const QString& text);

private:
    struct Page {
        std::string path;
        /// Size and modification time.
        std::tuple<qint64, qint64, qint64> revision{};
        QString text;
        /// Where the next page starts; nothing after the last.
        std::optional<qint64> nextOffset;
    };

    static Page readPage(const std::string& path, qint64 offset);
    void requestPage(const std::string& path, qint64 offset);
    void takePage(Page page, bool isFirst);

    Page m_shown;
    int m_pendingReads = 0;
    bool m_isNextPageWanted = false; ///< Asked for while another read was under way.
    SerialQueue m_readQueue{"log preview"};
};

} // namespace orvane
