#include "simulator/model/LibraryFolder.h"

#include "platform/Files.h"
#include "simulator/model/Refusal.h"

namespace orvane::sim {

namespace fs = std::filesystem;

LibraryFolder::LibraryFolder(const fs::path& folder)
    : root(fs::weakly_canonical(fs::absolute(folder)))
{}

fs::path LibraryFolder::cartridge(const QString& barcode) const
{
    return root / "cartridges" / barcode.toUtf8().toPercentEncoding({}, ".").toStdString();
}

QByteArray loadFile(const fs::path& path)
{
    return QByteArray::fromStdString(checked(readFile(path)));
}

void saveFile(const fs::path& path, const QByteArray& contents)
{
    fs::create_directories(path.parent_path());
    const fs::path draft = path.string() + ".new";
    const FileDescriptor file = checked(FileDescriptor::open(draft, O_WRONLY | O_CREAT | O_TRUNC));
    checked(file.write(std::as_bytes(std::span(contents))));
    fs::rename(draft, path);
}

} // namespace orvane::sim
