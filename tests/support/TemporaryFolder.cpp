#include "tests/support/TemporaryFolder.h"

#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "tests/support/Leftovers.h"

#include <QRandomGenerator>

#include <filesystem>

namespace orvane::test {

TemporaryFolder::TemporaryFolder()
    : m_path(std::filesystem::canonical(std::filesystem::temp_directory_path()) / "orvane-XXXXXX")
{
    if (!::mkdtemp(m_path.data()))
        throw std::system_error(errno, std::generic_category(), m_path);
}

TemporaryFolder::~TemporaryFolder()
{
    for (const std::string& mountPoint : mountsBelow(m_path))
        forceUnmount(mountPoint); // fusermount3 may be the thing that is missing.
    if (removeRecursively(m_path))
        return;
    // A folder made unreadable by its test: whatever still stands after this, the check for
    // leftovers reports.
    std::ignore = runProcess({.program = "chmod", .arguments = {"-R", "u+rwX", m_path}});
    std::ignore = removeRecursively(m_path);
}

std::string TemporaryFolder::operator/(std::string_view relativePath) const
{
    return joinPath(m_path, relativePath);
}

std::string TemporaryFolder::write(std::string_view relativePath, std::string_view content) const
{
    const std::string path = *this / relativePath;
    writeFile(path, content);
    return path;
}

void writeFile(const std::string& path, std::string_view content)
{
    const auto written =
        createDirectories(parentPath(path))
            .and_then([&] { return FileDescriptor::open(path, O_WRONLY | O_CREAT | O_TRUNC); })
            .and_then([&](FileDescriptor file) {
                return file.write(content).and_then([&] { return file.close(); });
            });
    if (!written)
        throw std::system_error(written.error().code, std::generic_category(), path);
}

std::string randomBytes(std::size_t count, unsigned seed)
{
    std::vector<quint32> words(count / sizeof(quint32) + 1);
    QRandomGenerator(seed).fillRange(words.data(), std::ssize(words));
    return {reinterpret_cast<const char*>(words.data()), count};
}

} // namespace orvane::test
