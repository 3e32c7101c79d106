#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <limits>
#include <optional>

namespace orvane::sim {

/// As a count: until the faults are cleared.
inline constexpr int always = std::numeric_limits<int>::max();

/// As a delay: until the faults are cleared.
inline constexpr std::chrono::milliseconds untilCleared = std::chrono::hours(24);

/// A drive, or the changer around it.
struct Device {
    enum class Kind { Drive, Changer };

    Kind kind = Kind::Drive;
    int drive = 0;

    bool operator==(const Device&) const = default;
};

constexpr Device drive(int number = 0)
{
    return {Device::Kind::Drive, number};
}

constexpr Device changer(int drive = 0)
{
    return {Device::Kind::Changer, drive};
}

enum class Opcode : quint8 {
    TestUnitReady = 0x00,
    RequestSense = 0x03,
    Inquiry = 0x12,
    LoadUnload = 0x1B,
    LogSense = 0x4D,
    ReadAttribute = 0x8C,
    WriteAttribute = 0x8D,
    MoveMedium = 0xA5,
    ReadElementStatus = 0xB8,
};

/// A sense key with its additional code and qualifier: {2, 0x3A00} is "medium not present".
struct Sense {
    int key = 0;
    int code = 0;

    bool operator==(const Sense&) const = default;
};

/// Spoils the next SCSI commands to a device. With a sense, status or host status the command is
/// not carried out.
struct CommandFault {
    Device device{};
    std::optional<Opcode> opcode{}; ///< Any command when absent.
    std::optional<Sense> sense{};
    int count = 1;
    int skip = 0;                 ///< Matching commands to let through first.
    bool descriptorSense = false; ///< Sense in descriptor format instead of fixed format.
    int status = 0;               ///< Such as 8, BUSY.
    int hostStatus = 0;
    std::chrono::milliseconds delay{}; ///< The command is in the trace while it waits.
    std::optional<int> truncateTo{};
    std::optional<QByteArray> data{}; ///< Sent in place of the true answer.
};

enum class Tool { Mount, Format, Check, DeviceList, Version };

/// Spoils the next runs of an LTFS tool: it takes the drive, waits, prints the line, and then
/// either exits with the given status, its job not done, or carries on.
struct ToolFault {
    Tool tool = Tool::Mount;
    QByteArray line{}; ///< Such as "LTFS12016E No medium."; ltfs puts its thread number first.
    std::optional<int> exitStatus{};
    bool splitLine = false; ///< The line arrives in two writes.
    std::chrono::milliseconds delay{};
    int count = 1;
};

/// What is asked of a mounted volume.
enum class Operation {
    Any,
    Stat,   ///< Looking a name up, reading its attributes or a link's target, statfs.
    List,   ///< Opening or reading a folder.
    Create, ///< A file, folder or link.
    Open,
    Read,
    Write,
    Close,  ///< close() and fsync().
    Change, ///< Times, size, mode, extended attributes, rename, removal.
    Sync,   ///< The attribute user.ltfs.sync.
};

enum class Effect {
    IoError,  ///< EIO. After a failed write the volume answers EROFS.
    NoSpace,  ///< ENOSPC. After a failed write the tape counts as full.
    ReadOnly, ///< EROFS, for this and every later change.
    Kill,     ///< ltfs dies of SIGKILL.
    Pause,    ///< Reads and writes are not answered until the faults are cleared.
    None,     ///< Only the line is printed.
};

/// Spoils an operation on a cartridge's volume, in the present mount or a later one.
struct MountFault {
    Effect effect = Effect::IoError;
    Operation operation = Operation::Any;
    QString path{};        ///< The last components of the item's path; any item when empty.
    qint64 nth = 1;        ///< The first matching operation that fails, counted from now.
    qint64 afterBytes = 0; ///< Matching reads and writes may move this much first.
    int count = 1;         ///< The kernel tries a failed read again: use `always` for those.
    QByteArray line{};     ///< Printed by ltfs when the fault fires.
    bool splitLine = false;
};

} // namespace orvane::sim
