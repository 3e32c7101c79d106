#pragma once

#include "tapekit/catalog/CatalogWrite.h"

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::catalog {

/// The folder of a catalogue root that keeps, by the catalogue folder's name, the state of each
/// catalogue that is not whole.
constexpr std::string_view kCatalogStatesName = ".catalogue states";

/// What a tape's catalogue is, as far as the program knows. It belongs to the tape's TapeCatalog,
/// which keeps it on disk beside the catalogue so that it outlives the program, and which alone
/// changes it: every reader asks it (TapeCatalog::state()), and nothing else decides whether a
/// catalogue is whole. A plain value.
struct CatalogState {
    enum class Kind {
        None,     ///< there is no catalogue of the tape
        Whole,    ///< it holds the tape as its index has it
        Lacking,  ///< it lacks items of the tape, or holds some that the tape has not
        Updating, ///< an archive is bringing it up to date in place
        CutShort, ///< the program ended while it was being brought up to date
        Swapping, ///< a catalogue written anew is being put in its place
    };

    Kind kind = Kind::Whole;
    /// What it lacks, all counted and the first of them named (Lacking), or what it lacked when
    /// the update or the swap under way began.
    CatalogWrite lacks;

    /// The state that a write's lacks leave: Lacking with them, or Whole.
    static CatalogState after(const CatalogWrite& written);

    bool isWhole() const { return kind == Kind::Whole; }
    /// Whether there is a catalogue and it may not hold the tape as it is.
    bool isIncomplete() const { return kind != Kind::Whole && kind != Kind::None; }
    /// How many items of the tape it is known to lack; nothing is known of one cut short.
    std::size_t lackCount() const { return lacks.lackCount(); }

    /// What it lacks, for the row, the tile, the console and the log: "The catalogue lacks 812
    /// items of the tape (No space left on device): …". Empty when it is whole or there is none.
    QString describe() const;
    /// What the user can do to make it whole; empty when it is whole or there is none.
    QString whatToDo() const;

    bool operator==(const CatalogState& other) const;
};

/// The words for a catalogue that could not be written anew, which stays as `state` says it is:
/// "as it was when it was last written" only of a whole one.
QString describeNotWritten(const Error& error, const CatalogState& state);

} // namespace orvane::catalog
