#include "simulator/server/Drive.h"

namespace orvane::sim {

namespace {

enum LogPage {
    DeviceStatus = 0x11,
    DeviceStatistics = 0x14,
    VolumeStatistics = 0x17,
    ErrorCounters = 0x3E,
};

enum LogParameter {
    VeryHighFrequencyData = 0x00,
    VolumeSerialNumber = 0x40,
    DriveSerialNumber = 0x41,
    VolumeManufacturer = 0x43,
    VolumePersonality = 0x45,
    WriteProtect = 0x80,
};

/// The low bits of a log parameter's control byte.
enum class ParameterFormat { Counter = 0, Text = 1, Binary = 3 };

QByteArray parameter(int code, ParameterFormat format, const QByteArray& value)
{
    return bigEndian(code, 2) + bigEndian(static_cast<int>(format), 1) + bigEndian(value.size(), 1)
           + value;
}

QByteArray textParameter(int code, const QString& text, int width)
{
    return parameter(code, ParameterFormat::Text, text.toUtf8().leftJustified(width));
}

} // namespace

Drive::Drive(const DriveDescription& description)
    : m_description(description)
{
    for (const int skips : {0x10E, 0x10F, 0x134, 0x135})
        setErrorCounter(skips, 16, 4);
    for (const int dataSets : {0x150, 0x151, 0x160, 0x161})
        setErrorCounter(dataSets, 1024, 8);
}

Identity Drive::identity() const
{
    return {PeripheralType::Tape, m_description.vendor, m_description.product,
            m_description.revision, m_description.serial};
}

ScsiAnswer Drive::execute(const ScsiCommand& command)
{
    if (const std::optional<ScsiAnswer> answer = answerPrimaryCommand(identity(), command))
        return *answer;
    if (std::exchange(m_unitAttention, false))
        return sense::mediumMayHaveChanged;

    switch (command.opcode()) {
    case Opcode::TestUnitReady: return testUnitReady();
    case Opcode::LoadUnload: return loadUnload(command);
    case Opcode::LogSense: return logSense(command);
    case Opcode::ReadAttribute:
    case Opcode::WriteAttribute: return accessMemory(command);
    default: return sense::invalidOperationCode;
    }
}

void Drive::accept(Cartridge& cartridge)
{
    m_cartridge = &cartridge;
    m_state = State::Loading;
    m_pollsUntilLoaded = m_description.loadingPolls;
    if (m_pollsUntilLoaded <= 0)
        finishLoading();
}

void Drive::release()
{
    m_cartridge = nullptr;
    m_state = State::Empty;
    m_unitAttention = false;
}

void Drive::eject()
{
    if (m_cartridge)
        m_state = State::Ejected;
}

void Drive::becomeReady()
{
    if (m_cartridge)
        m_state = State::Loaded;
    m_unitAttention = false;
}

void Drive::setErrorCounter(int parameter, quint64 value, int width)
{
    m_errorCounters[parameter] = bigEndian(value, width);
}

ScsiAnswer Drive::testUnitReady()
{
    if (m_state == State::Empty)
        return sense::mediumNotPresent;
    if (m_state == State::Ejected)
        return sense::initializingCommandRequired;
    if (m_state == State::Loaded)
        return {};
    if (--m_pollsUntilLoaded == 0)
        finishLoading();
    return sense::becomingReady;
}

ScsiAnswer Drive::loadUnload(const ScsiCommand& command)
{
    if (m_state == State::Empty)
        return sense::mediumNotPresent;
    const bool load = command.field(4) & 0x01;
    if (!load)
        eject();
    else if (m_state != State::Loaded)
        finishLoading();
    return {};
}

ScsiAnswer Drive::logSense(const ScsiCommand& command) const
{
    const int page = command.field(2) & 0x3F;
    const std::optional<QByteArray> parameters = logParameters(page);
    if (!parameters || command.field(3) != 0)
        return sense::invalidFieldInCdb;
    return {bigEndian(page, 1) + '\0' + bigEndian(parameters->size(), 2) + *parameters,
            command.field(7, 2)};
}

ScsiAnswer Drive::accessMemory(const ScsiCommand& command)
{
    if (m_state == State::Empty)
        return sense::mediumNotPresent;
    if (m_state == State::Loading)
        return sense::becomingReady;
    m_cartridge->takeWhatToolsWrote();
    if (command.opcode() == Opcode::ReadAttribute)
        return m_cartridge->memory.readAttribute(command);
    if (m_cartridge->description.writeProtected)
        return sense::writeProtected;
    return m_cartridge->memory.writeAttribute(command);
}

std::optional<QByteArray> Drive::logParameters(int page) const
{
    switch (page) {
    case DeviceStatus: return deviceStatus();
    case DeviceStatistics: return textParameter(DriveSerialNumber, m_description.serial, 12);
    case VolumeStatistics: return volumeStatistics();
    case ErrorCounters: {
        QByteArray counters;
        for (const auto& [code, value] : m_errorCounters)
            counters += parameter(code, ParameterFormat::Counter, value);
        return counters;
    }
    default: return std::nullopt;
    }
}

QByteArray Drive::volumeStatistics() const
{
    if (!m_cartridge)
        return {};
    const CartridgeDescription& volume = m_cartridge->description;
    return textParameter(VolumeSerialNumber, volume.serial, 32)
           + textParameter(VolumeManufacturer, "SIMTAPE", 8)
           + textParameter(VolumePersonality, "Ultrium-" + QString::number(volume.generation), 12)
           + parameter(WriteProtect, ParameterFormat::Binary, bigEndian(volume.writeProtected, 2));
}

QByteArray Drive::deviceStatus() const
{
    constexpr char compression = 0x10;
    constexpr char present = 0x10;
    constexpr char seatedThreadedAndReady = 0x07;

    QByteArray data(4, '\0');
    data[0] = compression;
    if (m_cartridge)
        data[1] = isLoaded() ? present | seatedThreadedAndReady : present;
    return parameter(VeryHighFrequencyData, ParameterFormat::Binary, data);
}

void Drive::finishLoading()
{
    m_state = State::Loaded;
    m_unitAttention = true;
}

} // namespace orvane::sim
