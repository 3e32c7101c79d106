#pragma once

#include "simulator/model/LibraryDescription.h"
#include "simulator/server/ScsiCommand.h"

#include <filesystem>
#include <map>

namespace orvane::sim {

/// The attributes in a cartridge's memory chip. Every change is saved to its file.
class CartridgeMemory {
public:
    enum class Format { Binary, Ascii, Text };

    /// Without a file it starts as the factory left it.
    CartridgeMemory(std::filesystem::path file, const CartridgeDescription& cartridge);

    std::optional<QByteArray> value(int identifier) const;
    void set(int identifier, const QByteArray& value); ///< An empty value erases the attribute.

    /// What a format does: it labels the cartridge and erases a calibration.
    void labelAsFormatted(const QString& volumeName, const QString& tapeSerial);
    void eraseCalibration();
    /// Stores attributes as READ ATTRIBUTE gives them, as a drive does for the host's writes.
    void take(const QByteArray& list);
    void calibrate(const CartridgeDescription& cartridge);

    ScsiAnswer readAttribute(const ScsiCommand& command) const;
    ScsiAnswer writeAttribute(const ScsiCommand& command);

private:
    struct Attribute {
        Format format = Format::Binary;
        QByteArray value;
    };
    using Attributes = std::map<int, Attribute>;

    static std::optional<Attributes> unpack(const QByteArray& list);
    QByteArray pack(int firstIdentifier = 0) const;
    QByteArray identifiers() const;
    void store(const Attributes& changes);

    std::filesystem::path m_file;
    Attributes m_attributes;
};

} // namespace orvane::sim
