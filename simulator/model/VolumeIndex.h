#pragma once

#include <QByteArray>

#include <ctime>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace orvane::sim {

using ItemId = quint64;

/// A run of a file's bytes, and where on the tape it lies.
struct Extent {
    qint64 fileOffset = 0;
    qint64 tapeOffset = 0;
    qint64 length = 0;

    qint64 fileEnd() const { return fileOffset + length; }
};

struct Item {
    enum class Kind : quint8 { File, Folder, Link };

    Kind kind = Kind::File;
    bool readOnly = false;
    ItemId parent = 0; ///< 0 for the root and for a removed item.
    std::string name;
    std::string linkTarget;
    qint64 size = 0;
    timespec accessed{};
    timespec modified{};
    timespec changed{};
    std::vector<Extent> extents; ///< In file order; the gaps read as zeros.
    std::map<std::string, ItemId, std::less<>> children;
    std::map<std::string, std::string, std::less<>> attributes;
};

/// The names, times and places of everything on a volume.
struct VolumeIndex {
    static constexpr ItemId root = 1;

    qint64 alreadyUsed = 0; ///< Space that counts as used without being in the data file.
    std::deque<Item> items; ///< By identifier, from the root, which bears the volume's name.
};

/// Removed items are left out.
QByteArray packIndex(const VolumeIndex& index);
VolumeIndex unpackIndex(const QByteArray& bytes);

} // namespace orvane::sim
