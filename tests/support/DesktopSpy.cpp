#include "tests/support/DesktopSpy.h"

#include "platform/Files.h"
#include "tests/support/Testing.h"

#include <sstream>

namespace orvane::test {

DesktopSpy::DesktopSpy(Tools tools)
{
    if (tools == Tools::missing) {
        qputenv("PATH", QByteArray::fromStdString(m_tools.path()));
        return;
    }
    const std::string failure =
        tools == Tools::failing ? "for last; do :; done\n"
                                  "echo \"${0##*/}: no method available for opening '$last'\" >&2\n"
                                  "exit 3\n"
                                : "";
    for (const char* tool : {"xdg-open", "xdg-email"}) {
        EXPECT_TRUE(succeeded(writeFileAtomically(
            m_tools / tool, "#!/bin/sh\nprintf '%s\\0' \"$@\" >> \"$0.calls\"\n" + failure, 0755)));
    }
    qputenv("PATH", QByteArray::fromStdString(m_tools.path()) + ':' + m_earlierPath);
}

DesktopSpy::~DesktopSpy()
{
    qputenv("PATH", m_earlierPath);
}

std::vector<std::string> DesktopSpy::opened() const
{
    return argumentsOf("xdg-open");
}

std::vector<std::string> DesktopSpy::mailArguments() const
{
    return argumentsOf("xdg-email");
}

std::vector<std::string> DesktopSpy::argumentsOf(const std::string& tool) const
{
    std::istringstream calls(readFile(m_tools / (tool + ".calls")).value_or(""));
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(calls, argument, '\0');)
        arguments.push_back(argument);
    return arguments;
}

} // namespace orvane::test
