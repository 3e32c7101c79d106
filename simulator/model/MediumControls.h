#pragma once

#include "simulator/model/Faults.h"

#include <array>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string_view>

namespace orvane::sim {

/// A text that can lie in shared memory.
class SharedText {
public:
    void set(const QByteArray& text);
    std::string_view view() const { return m_bytes.data(); }

private:
    std::array<char, 1024> m_bytes;
};

/// The faults and counters of one cartridge. They lie in a file that the simulator and ltfs both
/// map, so a fault is in force as soon as it is set, costs a mount no round trip, and the counters
/// outlive a killed ltfs. A new file holds zeros, which is the state without faults.
struct MediumControls {
    /// A MountFault at work. The simulator fills it while `count` is 0, and ltfs counts it down.
    struct Fault {
        std::atomic<int> count;
        Effect effect;
        Operation operation;
        qint64 operationsToPass;
        qint64 bytesToPass;
        SharedText path;
        SharedText line;
        bool splitLine;
    };

    /// A stored byte that is to be flipped once it exists.
    struct Flip {
        std::atomic<bool> pending;
        qint64 offset;
        SharedText path;
    };

    static std::shared_ptr<MediumControls> map(const std::filesystem::path& cartridgeFolder);
    static void discard(const std::filesystem::path& cartridgeFolder);

    void arm(const MountFault& fault);
    void armFlip(const QString& path, qint64 offset);
    void clearFaults();

    /// Changes whenever a tool gets or loses the cartridge. A tool that was given another number
    /// has lost its drive, and must leave the medium alone.
    std::atomic<qint64> ticket;

    std::array<Fault, 8> faults;
    std::array<Flip, 8> flips;
    std::atomic<qint64> bytesPerSecond;
    std::atomic<qint64> indexDelayMilliseconds;
    std::atomic<bool> indexFails;

    // What a fault has done to the present mount.
    std::atomic<bool> readOnly;
    std::atomic<bool> full;
    std::atomic<bool> paused;

    std::atomic<qint64> bytesRead;
    std::atomic<qint64> bytesWritten;
    std::atomic<qint64> operations;
    std::atomic<qint64> indexWrites;
    std::atomic<qint64> faultsFired;
    /// When the drive has written out the last data it took, in nanoseconds of the steady clock:
    /// under a speed limit, up to a buffer's time after that write was answered.
    std::atomic<qint64> writtenOutAt;
};

} // namespace orvane::sim
