#include "simulator/server/ScsiCommand.h"

#include <array>

namespace orvane::sim {

namespace {

constexpr int serialNumberPageCode = 0x80;

QByteArray standardInquiryData(const Identity& identity)
{
    // Removable, SPC-4, response format 2, 31 more bytes.
    return bigEndian(static_cast<int>(identity.type), 1) + QByteArray::fromHex("8006021f000000")
           + padded(identity.vendor, 8) + padded(identity.product, 16)
           + padded(identity.revision, 4);
}

ScsiAnswer inquiry(const Identity& identity, const ScsiCommand& command)
{
    const bool vitalProductData = command.field(1) & 0x01;
    const int page = command.field(2);
    if (page != (vitalProductData ? serialNumberPageCode : 0))
        return sense::invalidFieldInCdb;
    return {vitalProductData ? serialNumberPage(identity) : standardInquiryData(identity),
            command.field(3, 2)};
}

} // namespace

int ScsiCommand::field(int offset, int width) const
{
    return static_cast<int>(std::min<quint64>(numberIn(cdb, offset, width), always));
}

bool ScsiCommand::hasProperLength() const
{
    constexpr std::array lengthByGroup{6, 10, 10, 0, 16, 12, 0, 0};
    const int length = lengthByGroup[field(0) >> 5];
    return length == 0 || cdb.size() == length;
}

ScsiAnswer::ScsiAnswer(Sense failure)
    : sense(failure)
{}

ScsiAnswer::ScsiAnswer(const QByteArray& whole, int allocationLength)
    : data(whole.left(allocationLength))
{}

QByteArray bigEndian(quint64 value, int width)
{
    QByteArray bytes(width, '\0');
    for (int index = width - 1; index >= 0; --index, value >>= 8)
        bytes[index] = static_cast<char>(value);
    return bytes;
}

quint64 numberIn(const QByteArray& bytes, qsizetype offset, int width)
{
    quint64 value = 0;
    for (qsizetype index = offset; index < offset + width; ++index)
        value = value << 8 | (index < bytes.size() ? static_cast<quint8>(bytes[index]) : 0);
    return value;
}

QByteArray padded(const QString& text, int width, char filler)
{
    return text.toUtf8().leftJustified(width, filler, true);
}

QByteArray senseData(Sense sense, bool descriptorFormat)
{
    const QByteArray key = bigEndian(sense.key, 1);
    const QByteArray code = bigEndian(sense.code, 2);
    if (descriptorFormat)
        return bigEndian(0x72, 1) + key + code + QByteArray(4, '\0');

    QByteArray fixed(18, '\0');
    fixed[0] = 0x70;
    fixed[7] = static_cast<char>(fixed.size() - 8);
    return fixed.replace(2, 1, key).replace(12, 2, code);
}

QByteArray serialNumberPage(const Identity& identity)
{
    const QByteArray serial = identity.serial.toUtf8();
    return bigEndian(static_cast<int>(identity.type), 1) + bigEndian(serialNumberPageCode, 1)
           + bigEndian(serial.size(), 2) + serial;
}

std::optional<ScsiAnswer> answerPrimaryCommand(const Identity& identity, const ScsiCommand& command)
{
    if (!command.hasProperLength())
        return sense::invalidFieldInCdb;
    if (command.opcode() == Opcode::Inquiry)
        return inquiry(identity, command);
    // A failed command brings its sense with it, so none is ever left to be asked for.
    if (command.opcode() == Opcode::RequestSense)
        return ScsiAnswer(senseData({}), command.field(4));
    return std::nullopt;
}

} // namespace orvane::sim
