#pragma once

#include <string>

namespace orvane::test {

/// A folder that is removed, with its content and any mount left inside, when this object goes.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::string& path() const { return m_path; }
    std::string operator/(std::string_view relativePath) const;

    /// Writes a file, and the folders above it. Returns its path.
    std::string write(std::string_view relativePath, std::string_view content = {}) const;

private:
    std::string m_path;
};

/// Writes a file, and the folders above it; throws when it cannot.
void writeFile(const std::string& path, std::string_view content = {});

/// Bytes that look random and are the same for the same seed.
std::string randomBytes(std::size_t count, unsigned seed = 1);

} // namespace orvane::test
