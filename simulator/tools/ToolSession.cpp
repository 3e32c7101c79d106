#include "simulator/tools/ToolSession.h"

#include "platform/Places.h"
#include "simulator/model/Encoding.h"
#include "simulator/tools/Messages.h"

#include <fmt/format.h>
#include <unistd.h>

#include <csignal>

namespace orvane::sim {

namespace {

LibraryFolder findLibrary(const std::optional<std::string>& device)
{
    const std::filesystem::path node = device.value_or("");
    if (node.is_absolute()) {
        const LibraryFolder folder(node.parent_path().parent_path());
        if (std::filesystem::exists(folder.description()))
            return folder;
    }
    return LibraryFolder(places::sysroot());
}

int printVersion(const Arguments& arguments)
{
    if (const std::optional<int> status = ToolSession(Tool::Version, arguments).playFault())
        return *status;
    printLine(fmt::format("LTFS version {}.", toolVersion));
    printLine("LTFS Format version 2.4.0");
    return EXIT_SUCCESS;
}

} // namespace

QStringList toTexts(const Arguments& arguments)
{
    QStringList texts;
    for (const std::string& argument : arguments)
        texts << QString::fromStdString(argument);
    return texts;
}

ToolSession::ToolSession(Tool tool, const Arguments& arguments,
                         const std::optional<std::string>& device)
    : m_folder(findLibrary(device))
{
    ToolRequest request{.tool = tool, .pid = ::getpid(), .arguments = toTexts(arguments)};
    if (device)
        request.node = QString::fromStdString(std::filesystem::weakly_canonical(*device));

    try {
        m_connection.emplace(m_folder);
        m_grant = decoded<ToolGrant>(m_connection->call("tool-start", encode(request).toMap()));
    } catch (const std::runtime_error&) {
        m_connection.reset();
    }
    if (m_grant.cartridge)
        m_controls = MediumControls::map(cartridgeFolder());
}

std::optional<int> ToolSession::playFault()
{
    if (!m_grant.fault)
        return std::nullopt;
    const ToolFault& fault = *m_grant.fault;

    constexpr std::chrono::milliseconds step{20};
    const auto end = std::chrono::steady_clock::now() + fault.delay;
    while (std::chrono::steady_clock::now() < end
           && m_connection->call("tool-is-delayed")["delayed"].toBool())
        sleep(step);
    if (!fault.line.isEmpty())
        sayWhole(fault.line.toStdString(), fault.splitLine);
    return fault.exitStatus;
}

bool ToolSession::opensDrive() const
{
    const int error = m_controls && hasLostDrive() ? ENODEV : m_grant.openError;
    if (error != 0) {
        say("30210I", fmt::format("Cannot open device: failed to open {} ({}).",
                                  m_grant.node.toStdString(), -error));
        say("12012E", "Cannot open device: failed backend open call.");
        return false;
    }
    say("30209I", fmt::format("Opening a device through sg-ibmtape driver ({}).",
                              m_grant.node.toStdString()));
    say("30208I", "Vendor specific data: \xff\xfe\x80.");
    // The real tools' harmless error line, which comes in every run that opens the drive.
    say("30061E", "Cannot unlock medium: unit not ready.");
    return true;
}

bool ToolSession::loadsCartridge() const
{
    if (!m_grant.cartridge)
        say("12016E", "No medium present.");
    return m_grant.cartridge.has_value();
}

bool ToolSession::report(const QString& event, const QVariantMap& details)
{
    try {
        m_connection->call(event, details);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

bool ToolSession::sleep(std::chrono::milliseconds time) const
{
    return !m_connection->waitForEnd(time);
}

std::string deviceListLine(const ListedDrive& listed)
{
    constexpr int vendorLength = 8;
    constexpr int productLength = 16;
    const DriveDescription& drive = listed.drive;
    return QString("Device Name = %1 (%2), Vendor ID = %3, Product ID = %4, Serial Number = %5, "
                   "Product Name =[%6].")
        .arg(listed.node, listed.address, drive.vendor.leftJustified(vendorLength, ' ', true),
             drive.product.leftJustified(productLength, ' ', true), drive.serial, drive.product)
        .toStdString();
}

int runTool(int argc, char** argv, int failureStatus, int (*tool)(const Arguments&))
{
    std::signal(SIGPIPE, SIG_IGN);
    const Arguments arguments(argv + 1, argv + argc);
    const bool asksForVersion = std::ranges::any_of(
        arguments, [](const std::string& word) { return word == "--version" || word == "-V"; });
    try {
        return asksForVersion ? printVersion(arguments) : tool(arguments);
    } catch (const std::exception& error) {
        printLine(error.what());
        return failureStatus;
    }
}

} // namespace orvane::sim
