#include "app/base/SelectionImage.h"

#include "app/drawing/Artwork.h"
#include "engine/record/QVLFolder.h"

namespace orvane {

QIcon imageOfSelection(const SelectionIcon& icon)
{
    using enum SelectionIcon::Kind;
    switch (icon.kind) {
    case Folder: return artwork(Artwork::Folder);
    case Folders: return artwork(Artwork::Folders);
    case File: return artwork(Artwork::File);
    case Files: return artwork(Artwork::Files);
    case FileAndFolders: return artwork(Artwork::FileAndFolders);
    case Tape: break;
    }
    const auto tapeIcon = icon.tapeIcon.value<QIcon>();
    return tapeIcon.isNull() ? artwork(Artwork::Tape) : tapeIcon;
}

} // namespace orvane
