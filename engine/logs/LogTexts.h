#pragma once

#include <QDateTime>
#include <QVariantMap>

#include <cstdint>
#include <string_view>

// Wording that the transfer log, the hash list and the manifest share.

namespace orvane {

/// "studio-3 (Ada Lovelace)".
QString hostAndUserText();

/// The short date and the time with seconds, in the user's locale and time zone.
QString shortDateAndMediumTimeText(const QDateTime& date);

/// "Zero KB", "512 bytes", "12 KB", "1.5 MB", "1.25 GB", in decimal units.
QString fileSizeText(std::uint64_t bytes);

/// The entry's text; "-" when it is missing or empty.
QString textOrDash(const QVariantMap& info, const QString& key);

/// A name as one line of UTF-8, whose characters show in the order in which they are stored.
/// Control characters (C0, DEL and C1), the line and paragraph separators, every format character
/// (those that embed, override, isolate or mark a direction, the joiners and spaces of no width,
/// the soft hyphen, the byte order mark, the tags and the rest of their category), and bytes that
/// are not UTF-8 are written byte by byte as "\xNN" and a backslash as "\\", so that the item can
/// still be found, its name cannot pass for further lines in any reader, and no two names print
/// alike.
QString printableName(std::string_view name);

/// Who took the name of an item on the tape, by the full path of its source: "/card/Day/café.txt
/// took it". Where the two names differ only in how their accents are written, it says how the
/// holder's are, since both print alike.
QString nameTakenText(std::string_view ownPath, std::string_view holderPath);

} // namespace orvane
