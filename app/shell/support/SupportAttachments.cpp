#include "app/shell/support/SupportAttachments.h"

#include "app/shell/console/QVLSystemProfiler.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Places.h"

#include <archive.h>
#include <archive_entry.h>
#include <unistd.h>

namespace orvane {

namespace {

la_ssize_t appendToString(archive*, void* target, const void* bytes, size_t count)
{
    static_cast<std::string*>(target)->append(static_cast<const char*>(bytes), count);
    return la_ssize_t(count);
}

Result<std::string> zipped(const std::string& name, const std::string& content)
{
    const std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                              &archive_entry_free);
    archive_entry_set_pathname(entry.get(), name.c_str());
    archive_entry_set_mode(entry.get(), AE_IFREG | 0644);
    archive_entry_set_size(entry.get(), la_int64_t(content.size()));
    archive_entry_set_mtime(entry.get(), std::time(nullptr), 0);

    std::string bytes;
    const std::unique_ptr<archive, decltype(&archive_write_free)> zip(archive_write_new(),
                                                                      &archive_write_free);
    const bool isWritten =
        archive_write_set_format_zip(zip.get()) == ARCHIVE_OK
        && archive_write_set_bytes_in_last_block(zip.get(), 1) == ARCHIVE_OK
        && archive_write_open(zip.get(), &bytes, nullptr, appendToString, nullptr) == ARCHIVE_OK
        && archive_write_header(zip.get(), entry.get()) == ARCHIVE_OK
        && archive_write_data(zip.get(), content.data(), content.size()) == std::ssize(content)
        && archive_write_close(zip.get()) == ARCHIVE_OK;
    if (!isWritten)
        return posixFailure(EIO, name);
    return bytes;
}

Result<void> zipConsoleLogSynchronous(const std::string& source, const std::string& zipPath)
{
    return readFile(source)
        .and_then([&](const std::string& text) { return zipped(lastPathComponent(source), text); })
        .and_then([&](const std::string& zip) { return writeFileAtomically(zipPath, zip, 0600); });
}

/// The mail leaves empty files out, and the reader should see that there was nothing to report.
void makeSureEmptyFileIsAccountedFor(const std::string& path)
{
    const auto status = linkStatus(path);
    if (!status || status->st_size == 0) {
        if (const auto written = writeFileAtomically(path, "Device Not Found\n"); !written)
            systemLog("Support attachment left out: " + written.error().toString());
    }
}

} // namespace

std::vector<std::string> writeSupportAttachments(const std::string& consoleFilePath)
{
    using enum QVLSystemProfiler::DataType;
    const std::string folder = places::dataFolder();
    const std::string thunderbolt = joinPath(folder, "ThunderboltDevices.txt");
    const std::string sas = joinPath(folder, "SASDevices.txt");
    const std::string zip =
        joinPath(consoleFilePath.starts_with('/') ? parentPath(consoleFilePath) : folder,
                 "ConsoleHistory.zip");

    const std::pair<std::string, Result<void>> outcomes[] = {
        {thunderbolt,
         QVLSystemProfiler::createSystemProfileFileForType(SPThunderboltDataType, thunderbolt)},
        {sas, QVLSystemProfiler::createSystemProfileFileForType(SPSASDataType, sas)},
        {zip, zipConsoleLogSynchronous(consoleFilePath, zip)},
    };
    for (const auto& [path, written] : outcomes) {
        if (!written)
            ::unlink(path.c_str()); // What an earlier request left there must not go out.
        makeSureEmptyFileIsAccountedFor(path);
    }
    return {thunderbolt, sas, zip};
}

} // namespace orvane
