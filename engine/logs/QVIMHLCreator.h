#pragma once

#include "Core/QVCChecksum.h"
#include "engine/logs/LogFile.h"

#include <QBuffer>
#include <QXmlStreamWriter>

namespace orvane {

/// Streams a media hash list, version 1.1, into a draft file that appears under its name only when
/// it is complete. The hash-list step owns it.
class QVIMHLCreator {
public:
    struct Hash {
        std::string_view path;
        std::uint64_t size = 0;
        std::int64_t modificationTime = 0;
        std::span<const std::byte> value;
        std::int64_t hashTime = 0;
    };

    /// How the destination stores names. A tape stores them composed.
    enum class Names { asGiven, composed };

    /// Writes the list's beginning. Files are named relative to `rootPath`, as the destination
    /// stores them.
    QVIMHLCreator(LogFile draft, const ChecksumClass& checksumClass, std::string rootPath,
                  Names names = Names::asGiven, const QString& info = {});

    static QString tool();

    /// The name under which a list gives the file at `path`.
    static std::string fileName(std::string_view path, std::string_view rootPath, Names names);
    /// Why XML cannot carry the name; nothing when it can.
    static std::optional<QString> reasonNameCannotBeListed(std::string_view name);

    void addTapeInfo(const QVariantMap& tapeInfo);

    /// Returns false, and adds nothing, when XML cannot carry the file's name.
    bool addHash(const Hash& hash);

    /// Ends the list and gives it the first free name from `path` on.
    Result<void> writeFile(const std::string& path);
    /// Leaves the list unfinished, as a draft for the next start to keep as cut off.
    void keepAsCutOff();

private:
    void addCreatorInfo();
    void addElement(const QString& name, const QString& text);
    void drain();

    LogFile m_file;
    const ChecksumClass& m_checksumClass;
    const std::string m_rootPath;
    const Names m_names;
    QBuffer m_pending;
    QXmlStreamWriter m_xml;
};

} // namespace orvane
