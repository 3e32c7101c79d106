#include "app/shell/logs/QVLDetailViewModel.h"

#include "platform/FileDescriptor.h"
#include "platform/Queues.h"
#include "platform/Text.h"

#include <unistd.h>

namespace orvane {

namespace {

constexpr std::size_t kPageSize = 128 * 1024;

/// Whole lines, or whole characters where one line fills the page.
std::string_view withoutCutOffEnd(std::string_view bytes)
{
    const std::size_t lastLineFeed = bytes.rfind('\n');
    if (lastLineFeed == std::string_view::npos)
        return truncatedUtf8(bytes, bytes.size() - 1);
    return bytes.substr(0, lastLineFeed + 1);
}

} // namespace

QVLDetailViewModel::QVLDetailViewModel() = default;

void QVLDetailViewModel::setContentsForPath(const std::string& path)
{
    requestPage(path, 0);
}

void QVLDetailViewModel::readNextPage()
{
    if (m_pendingReads > 0) {
        m_isNextPageWanted = true; // Once the read under way has come in.
        return;
    }
    m_isNextPageWanted = false;
    if (m_shown.nextOffset)
        requestPage(m_shown.path, *m_shown.nextOffset);
}

QVLDetailViewModel::Page QVLDetailViewModel::readPage(const std::string& path, qint64 offset)
{
    Page page{.path = path};
    const auto file = FileDescriptor::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    const auto status = file.and_then(&FileDescriptor::status);
    if (!status || !S_ISREG(status->st_mode) || ::lseek(file->get(), offset, SEEK_SET) < 0)
        return page;
    page.revision = {status->st_size, status->st_mtim.tv_sec, status->st_mtim.tv_nsec};

    std::string bytes(kPageSize, '\0');
    bytes.resize(file->read(std::as_writable_bytes(std::span(bytes))).value_or(0));
    if (bytes.size() == kPageSize) {
        bytes.resize(withoutCutOffEnd(bytes).size());
        page.nextOffset = offset + std::ssize(bytes);
    }
    page.text = toQString(bytes);
    return page;
}

void QVLDetailViewModel::requestPage(const std::string& path, qint64 offset)
{
    ++m_pendingReads;
    const auto deliver = bindToMain(this, [this, offset](Page page) {
        --m_pendingReads;
        takePage(std::move(page), offset == 0);
        if (m_pendingReads == 0 && m_isNextPageWanted)
            readNextPage();
    });
    m_readQueue.async([=] { deliver(readPage(path, offset)); });
}

void QVLDetailViewModel::takePage(Page page, bool isFirst)
{
    if (!isFirst) {
        m_shown.nextOffset = page.nextOffset;
        emit appendedDetailContentSignal(page.text);
        return;
    }

    const bool isSameFile = page.path == m_shown.path;
    if (isSameFile && page.revision == m_shown.revision)
        return;
    if (!isSameFile)
        m_isNextPageWanted = false; // It was the other file's.
    m_shown = std::move(page);
    emit updatedDetailContentSignal(m_shown.text, isSameFile);
}

} // namespace orvane
