#include "simulator/tools/ltfs/Medium.h"

#include "simulator/tools/Messages.h"

#include <csignal>
#include <fmt/format.h>

namespace orvane::sim {

using namespace std::chrono_literals;

namespace {

/// Writes are refused this far before the end that statfs reports.
constexpr qint64 earlyWarning = Medium::blockSize;

/// Even without a fault, the index is not there yet when fusermount3 returns.
constexpr auto pauseAfterUnmount = 50ms;

} // namespace

Medium::Medium(ToolSession& session)
    : m_session(session)
    , m_volume(session.cartridgeFolder())
{
    controls().readOnly = false;
    controls().full = false;
    controls().paused = false;
    if (!cartridge().writeProtected)
        Volume::setConsistent(session.cartridgeFolder(), false);
}

int Medium::admit(Operation operation, ItemId item, std::string_view name, qint64 bytes)
{
    ++controls().operations;
    int error = 0;
    for (MediumControls::Fault& fault : controls().faults) {
        if (error == 0 && isDue(fault, operation, item, name, bytes))
            error = fire(fault, operation);
    }
    return error != 0 ? error : refusalOf(operation);
}

int Medium::read(ItemId file, qint64 offset, char* buffer, qint64& length)
{
    length = std::clamp<qint64>(m_volume.item(file).size - offset, 0, length);
    if (const int error = admit(Operation::Read, file, {}, length))
        return error;
    m_volume.applyFlips(controls(), file);
    m_volume.read(file, offset, std::span(buffer, length));
    controls().bytesRead += length;
    return 0;
}

int Medium::write(ItemId file, qint64 offset, const char* data, qint64& length)
{
    if (const int error = admit(Operation::Write, file, {}, length))
        return error;
    length = std::min(length, room());
    m_volume.write(file, offset, std::span(data, length));
    controls().bytesWritten += length;
    return 0;
}

bool Medium::isReadOnly() const
{
    return cartridge().writeProtected || controls().readOnly;
}

int Medium::writeIndex()
{
    if (cartridge().writeProtected)
        return 0;

    const auto start = std::chrono::steady_clock::now();
    const auto isSlow = [&] {
        const std::chrono::milliseconds delay(controls().indexDelayMilliseconds.load());
        return std::chrono::steady_clock::now() - start < delay && !m_session.hasLostDrive();
    };
    while (isSlow() && m_session.sleep(10ms)) {
    }

    if (controls().indexFails || m_session.hasLostDrive()) {
        say("11279E", "Cannot write index to partition b (-20502).");
        return EIO;
    }
    m_volume.applyFlips(controls());
    m_volume.writeIndex();
    ++controls().indexWrites;
    m_session.report("tool-wrote-index");
    say("17236I", fmt::format("Wrote index of {} (Gen = {}, Part = a, Pos = 5, DUMMY).",
                              m_session.cartridge().barcode.left(6).toStdString(),
                              controls().indexWrites.load()));
    return 0;
}

int Medium::unmount()
{
    m_session.sleep(pauseAfterUnmount);
    if (const int error = writeIndex())
        return error;
    Volume::setConsistent(m_session.cartridgeFolder(), true);
    return 0;
}

bool Medium::isDue(MediumControls::Fault& fault, Operation operation, ItemId item,
                   std::string_view name, qint64 bytes)
{
    if (fault.count <= 0 || (fault.operation != Operation::Any && fault.operation != operation))
        return false;
    if (!fault.path.view().empty()) {
        const std::string entry = name.empty() ? "" : '/' + std::string(name);
        if (!pathEndsIn(m_volume.pathOf(item) + entry, fault.path.view()))
            return false;
    }
    if (fault.bytesToPass > 0 && bytes <= fault.bytesToPass) {
        fault.bytesToPass -= bytes;
        return false;
    }
    fault.bytesToPass = 0;
    return fault.operationsToPass-- <= 0;
}

int Medium::fire(MediumControls::Fault& fault, Operation operation)
{
    const Effect effect = fault.effect;
    if (!fault.line.view().empty())
        sayWhole(fault.line.view(), fault.splitLine);
    --fault.count;
    if (effect == Effect::Pause)
        controls().paused = true;
    ++controls().faultsFired;

    const bool isWrite = operation == Operation::Write;
    switch (effect) {
    case Effect::IoError:
        if (isWrite)
            controls().readOnly = true;
        return EIO;
    case Effect::NoSpace:
        if (isWrite)
            controls().full = true;
        return ENOSPC;
    case Effect::ReadOnly: controls().readOnly = true; return EROFS;
    case Effect::Kill: return ::raise(SIGKILL);
    case Effect::Pause:
    case Effect::None: break;
    }
    return 0;
}

int Medium::refusalOf(Operation operation) const
{
    const bool needsRoom = operation == Operation::Create || operation == Operation::Write;
    const bool changes =
        needsRoom || operation == Operation::Change || operation == Operation::Sync;
    // Names and attributes are in memory, and are still given without the drive.
    if (m_session.hasLostDrive() && (changes || operation == Operation::Read))
        return EIO;
    if (changes && isReadOnly())
        return EROFS;
    if (needsRoom && (controls().full || room() <= 0))
        return ENOSPC;
    return 0;
}

qint64 Medium::room() const
{
    return cartridge().capacity - earlyWarning - m_volume.used();
}

} // namespace orvane::sim
