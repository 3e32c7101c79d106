#pragma once

#include <string>
#include <vector>

namespace orvane {

class QVTLTFSSelectableFileItem;

/// The exact selection of a tape's tree as a plain value. It goes by paths, so it outlasts removed
/// placeholders, and also fits a later index of the same tape.
class SavedSelection {
public:
    explicit SavedSelection(QVTLTFSSelectableFileItem& root);

    /// Makes this the tree's only selection. A selected placeholder that is missing is made anew.
    void restoreIn(QVTLTFSSelectableFileItem& root) const;

    bool operator==(const SavedSelection&) const = default;

private:
    struct Pick {
        std::string path;
        bool includesContent; ///< A destination folder is on without its children.
        bool isPlaceholder;

        bool operator==(const Pick&) const = default;
    };

    std::vector<Pick> m_picks;
};

} // namespace orvane
