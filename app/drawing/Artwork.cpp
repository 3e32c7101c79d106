#include "app/drawing/Artwork.h"

#include "app/drawing/Image.h"

#include <QSvgRenderer>

#include <algorithm>

namespace orvane {
namespace {

struct Entry {
    Artwork picture;
    const char* name;
    int side;
};

constexpr Entry entries[] = {
    {Artwork::AppIcon, "AppIcon", 90},
    {Artwork::Tape, "LTOTapeIcon", 90},
    {Artwork::ClarivoTape, "LTOTape-Clarivo", 90},
    {Artwork::StackedTapes, "LTOStackedIcon", 90},
    {Artwork::Drive, "DriveIcon.generic", 90},
    {Artwork::Folder, "Folder", 90},
    {Artwork::Folders, "Folders", 90},
    {Artwork::File, "File", 90},
    {Artwork::Files, "Files", 90},
    {Artwork::FileAndFolders, "FileAndFolders", 90},
    {Artwork::General, "general", 32},
    {Artwork::Connect, "connect", 32},
    {Artwork::Copy, "doc.on.doc", 16},
    {Artwork::Check, "checkmark", 16},
    {Artwork::Initial, "initial", 20},
    {Artwork::Passed, "passed", 20},
    {Artwork::PassedWithWarnings, "passedWithWarnings", 20},
    {Artwork::Failed, "failed", 20},
    {Artwork::Information, "information", 20},
    {Artwork::Help, "helpIcon", 20},
};

const Entry& entryFor(Artwork picture)
{
    return *std::ranges::find(entries, picture, &Entry::picture);
}

} // namespace

QIcon artwork(Artwork picture)
{
    const int side = entryFor(picture).side;
    return artwork(picture, {side, side});
}

QIcon artwork(Artwork picture, QSize size)
{
    const QString path = QString(":/artwork/%1.svg").arg(entryFor(picture).name);
    return paintedImage(path, size, [path, size](QPainter& painter) {
        QSvgRenderer(path).render(&painter, QRectF(QPointF(), size));
    });
}

} // namespace orvane
