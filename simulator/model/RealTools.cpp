#include "simulator/model/RealTools.h"

#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "simulator/model/LibraryFolder.h"
#include "simulator/model/Refusal.h"

#include <QRegularExpression>

namespace orvane::sim {

namespace fs = std::filesystem;

fs::path tapeFolder(const fs::path& cartridgeFolder)
{
    return cartridgeFolder / "tape";
}

void describeTape(const fs::path& cartridgeFolder, const CartridgeDescription& cartridge)
{
    constexpr qint64 megabyte = 1024 * 1024;
    // The backend's drive takes its own generation of cartridge only, whatever the simulated one
    // is. A delay mode of Emulate would sleep for minutes at each load.
    const QString text = QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<filedebug_cartridge_config>
    <dummy_io>false</dummy_io>
    <emulate_readonly>%1</emulate_readonly>
    <capacity_mb>%2</capacity_mb>
    <cart_type>L5</cart_type>
    <density_code>58</density_code>
    <delay_mode>None</delay_mode>
    <wraps>40</wraps>
    <eot_to_bot_sec>12</eot_to_bot_sec>
    <change_direction_us>2000000</change_direction_us>
    <change_track_us>10000</change_track_us>
    <threading_sec>0</threading_sec>
</filedebug_cartridge_config>
)")
                             .arg(cartridge.writeProtected ? "true" : "false")
                             .arg(std::max<qint64>(cartridge.capacity / megabyte, 1));
    saveFile(tapeFolder(cartridgeFolder) / "filedebug_tc_conf.xml", text.toUtf8());
}

bool isTapeFormatted(const fs::path& cartridgeFolder)
{
    return fs::exists(tapeFolder(cartridgeFolder) / "0_0_R")
           && fs::exists(tapeFolder(cartridgeFolder) / "1_0_R");
}

std::map<int, QByteArray> attributesOnTape(const fs::path& cartridgeFolder)
{
    static const QRegularExpression name("^attr_0_([0-9a-f]+)$");
    std::map<int, QByteArray> attributes;
    for (const std::string& entry :
         listDirectory(tapeFolder(cartridgeFolder)).value_or(std::vector<std::string>())) {
        const QRegularExpressionMatch match = name.match(QString::fromStdString(entry));
        if (match.hasMatch())
            attributes[match.captured(1).toInt(nullptr, 16)] = QByteArray::fromStdString(
                readFile(tapeFolder(cartridgeFolder) / entry).value_or(""));
    }
    return attributes;
}

fs::path realTool(const QString& prefix, const char* name)
{
    return fs::path(prefix.toStdString()) / "bin" / name;
}

void formatTape(const QString& prefix, const fs::path& cartridgeFolder,
                const CartridgeDescription& cartridge)
{
    constexpr int tapeSerialLength = 6;
    describeTape(cartridgeFolder, cartridge);
    std::vector<std::string> arguments{"-e", "file", "-d", tapeFolder(cartridgeFolder), "--force"};
    if (cartridge.volumeName)
        arguments.push_back("--volume-name=" + cartridge.volumeName->toStdString());
    arguments.push_back("--tape-serial="
                        + cartridge.barcode.left(tapeSerialLength).toUpper().toStdString());
    const ProcessOutput output =
        checked(runProcess({.program = realTool(prefix, "mkltfs"), .arguments = arguments}));
    if (output.exit.code != 0)
        refuse("mkltfs could not format " + cartridge.barcode + ": "
               + QString::fromStdString(output.standardError).trimmed().section('\n', -1));
}

} // namespace orvane::sim
