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
/// Control characters (C0, DEL and C1), the line and paragraph separators, the controls of
/// direction and the default-ignorable characters, and bytes that are not UTF-8, are written byte
/// by byte as "\xNN" and a backslash as "\\", so that the item can still be found and its name
/// cannot pass for further lines in any reader. Kept as written are those that take part in
/// spelling a language or an emoji where they do so: a non-joiner or joiner between two letters or
/// two emoji, the tags of an emoji's tag sequence, and a variation selector or the combining
/// grapheme joiner after a character that it modifies. One of them alone at the start or the end of
/// a name, or in a run of them, is escaped.
QString printableName(std::string_view name);

/// Who took the name of an item on the tape, by the full path of its source: "/card/Day/café.txt
/// took it". Where the two names differ only in how their accents are written, it says how the
/// holder's are, since both print alike.
QString nameTakenText(std::string_view ownPath, std::string_view holderPath);

} // namespace orvane
