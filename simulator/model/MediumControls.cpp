#include "simulator/model/MediumControls.h"

#include "platform/FileDescriptor.h"
#include "simulator/model/Refusal.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace orvane::sim {

namespace {

constexpr const char* fileName = "controls";

QByteArray asStored(const QString& path)
{
    return path.normalized(QString::NormalizationForm_C).toUtf8();
}

} // namespace

void SharedText::set(const QByteArray& text)
{
    if (text.size() >= std::ssize(m_bytes))
        refuse("The text is too long");
    *std::ranges::copy(text, m_bytes.begin()).out = '\0';
}

std::shared_ptr<MediumControls> MediumControls::map(const std::filesystem::path& cartridgeFolder)
{
    constexpr std::size_t size = sizeof(MediumControls);
    const std::filesystem::path path = cartridgeFolder / fileName;
    const FileDescriptor file = checked(FileDescriptor::open(path, O_RDWR | O_CREAT));
    checked(::ftruncate(file.get(), size), path);
    void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file.get(), 0);
    checked(memory == MAP_FAILED ? -1 : 0, path);
    return {static_cast<MediumControls*>(memory), [](void* mapped) { ::munmap(mapped, size); }};
}

void MediumControls::discard(const std::filesystem::path& cartridgeFolder)
{
    std::filesystem::remove(cartridgeFolder / fileName);
}

void MediumControls::arm(const MountFault& fault)
{
    const auto free = std::ranges::find_if(faults, [](const Fault& f) { return f.count == 0; });
    if (free == faults.end())
        refuse("Too many faults at once");
    free->effect = fault.effect;
    free->operation = fault.operation;
    free->operationsToPass = fault.nth - 1;
    free->bytesToPass = fault.afterBytes;
    free->path.set(asStored(fault.path));
    free->line.set(fault.line);
    free->splitLine = fault.splitLine;
    free->count = fault.count;
}

void MediumControls::armFlip(const QString& path, qint64 offset)
{
    const auto free = std::ranges::find_if(flips, [](const Flip& flip) { return !flip.pending; });
    if (free == flips.end())
        refuse("Too many bytes are waiting to be flipped");
    free->path.set(asStored(path));
    free->offset = offset;
    free->pending = true;
}

void MediumControls::clearFaults()
{
    for (Fault& fault : faults)
        fault.count = 0;
    for (Flip& flip : flips)
        flip.pending = false;
    bytesPerSecond = 0;
    indexDelayMilliseconds = 0;
    indexFails = false;
    readOnly = false;
    full = false;
    paused = false;
    faultsFired = 0;
}

} // namespace orvane::sim
