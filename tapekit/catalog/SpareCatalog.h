#pragma once

#include <string>
#include <string_view>

// A tape's catalogue is kept ready twice. The spare, hidden in the catalogue's history folder, is
// a copy made while nothing waits for it: folders of its own, and for each file and link a hard
// link to the catalogue's. An archive keeps the catalogue as it was by renaming it into its
// history; the spare, once it is seen to hold just what the catalogue held, takes its place at
// once, and only the folders that the archive changed are written into it. Without a matching
// spare, the catalogue is made anew from its version (CatalogClone).

namespace orvane::catalog {

/// The folder in the history that holds the spare, and what is being removed of earlier ones. No
/// version is named so: theirs end in a date.
inline const std::string kSpareName = ".spare";

std::string sparePath(const std::string& catalogPath);

/// Whether a path relative to the catalogue root lies in a spare, which nobody but the program
/// sees: the spare's name in a folder of the root whose name ends as a history's does.
inline bool isInSpare(std::string_view path)
{
    constexpr std::string_view kHistoryEnding = ".history/";
    const auto folderEnd = path.find('/');
    if (folderEnd == std::string_view::npos
        || !path.substr(0, folderEnd + 1).ends_with(kHistoryEnding))
        return false;
    const auto rest = path.substr(folderEnd + 1);
    return rest.substr(0, rest.find('/')) == kSpareName;
}

/// Makes the catalogue's spare anew on a thread of its own, once a making of it that is under way
/// has stopped; none for a catalogue without a history, which has never had a version taken.
/// Any thread may call these, one at a time for each tape.
void prepareSpare(const std::string& catalogPath);
/// Returns once the making of the spare, if one is under way, has stopped. What it made is left,
/// to be made anew by the next prepareSpare().
void stopSpare(const std::string& catalogPath);
/// Stops the making of the spare and removes the spare on a thread of its own: the catalogue is
/// about to leave its place.
void discardSpare(const std::string& catalogPath);
/// Stops every making, for the end of the program.
void stopSpares();

/// While it lives, the tape's spare is not being made; once it goes, the spare is made anew from
/// what the catalogue then holds. For each change to a catalogue that stays where it is.
class CatalogChange {
public:
    explicit CatalogChange(std::string catalogPath)
        : m_catalogPath(std::move(catalogPath))
    {
        stopSpare(m_catalogPath);
    }
    ~CatalogChange() { prepareSpare(m_catalogPath); }
    CatalogChange(const CatalogChange&) = delete;
    CatalogChange& operator=(const CatalogChange&) = delete;

private:
    std::string m_catalogPath;
};

/// Whether the spare holds just what the catalogue holds: below its root the same names and kinds,
/// each folder with the same modification date, and each file and link the catalogue's own, not a
/// copy of it. A making that is copying already is waited for, since less of it is left than a
/// new copy would take; one that has yet to remove an earlier spare is stopped, and gives none.
bool spareMatches(const std::string& catalogPath);

} // namespace orvane::catalog
