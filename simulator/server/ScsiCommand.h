#pragma once

#include "simulator/model/Faults.h"

namespace orvane::sim {

namespace sense {
inline constexpr Sense becomingReady{0x2, 0x0401};
inline constexpr Sense initializingCommandRequired{0x2, 0x0402};
inline constexpr Sense mediumNotPresent{0x2, 0x3A00};
inline constexpr Sense parameterListLengthError{0x5, 0x1A00};
inline constexpr Sense invalidOperationCode{0x5, 0x2000};
inline constexpr Sense invalidElementAddress{0x5, 0x2101};
inline constexpr Sense invalidFieldInCdb{0x5, 0x2400};
inline constexpr Sense invalidFieldInParameterList{0x5, 0x2600};
inline constexpr Sense destinationFull{0x5, 0x3B0D};
inline constexpr Sense sourceEmpty{0x5, 0x3B0E};
inline constexpr Sense removalPrevented{0x5, 0x5302};
inline constexpr Sense mediumMayHaveChanged{0x6, 0x2800};
inline constexpr Sense writeProtected{0x7, 0x2700};
} // namespace sense

enum class PeripheralType { Disk = 0, Tape = 1, Changer = 8 };

/// What a logical unit says about itself, in INQUIRY and in sysfs.
struct Identity {
    PeripheralType type;
    QString vendor;
    QString product;
    QString revision;
    QString serial;
};

struct ScsiCommand {
    QByteArray cdb;
    QByteArray data;

    Opcode opcode() const { return static_cast<Opcode>(field(0)); }
    int field(int offset, int width = 1) const;
    bool hasProperLength() const;
};

/// GOOD with data, or CHECK CONDITION with a sense.
struct ScsiAnswer {
    ScsiAnswer() = default;
    ScsiAnswer(Sense failure);
    ScsiAnswer(const QByteArray& whole, int allocationLength);

    std::optional<Sense> sense;
    QByteArray data;
};

/// A number as `width` big-endian bytes, and back; bytes beyond the end read as zero.
QByteArray bigEndian(quint64 value, int width);
quint64 numberIn(const QByteArray& bytes, qsizetype offset, int width);

/// A text of exactly `width` bytes.
QByteArray padded(const QString& text, int width, char filler = ' ');

QByteArray senseData(Sense sense, bool descriptorFormat = false);
QByteArray serialNumberPage(const Identity& identity);

/// Answers INQUIRY and REQUEST SENSE, which every unit answers in any state.
std::optional<ScsiAnswer> answerPrimaryCommand(const Identity& identity,
                                               const ScsiCommand& command);

} // namespace orvane::sim
