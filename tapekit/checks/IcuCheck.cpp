#include "tapekit/checks/IcuCheck.h"

#include "tapekit/checks/Shell.h"
#include "tapekit/checks/TextHelpers.h"

namespace orvane {

QString errorDescription(IcuError error)
{
    return error == IcuError::notFound ? localized("ICU not installed")
                                       : localized("Incompatible ICU installed");
}

IcuCheck::IcuCheck(SystemFactsPtr facts)
    : m_facts(std::move(facts))
{}

std::optional<Version> IcuCheck::installedICUVersion(const Version& required) const
{
    const auto text = m_facts->icuVersion(required);
    const auto version = versionIfValid(text.value_or(""));
    if (text && !version)
        writeToStandardOutput("Cannot parse ICU version\n" + *text);
    return version;
}

} // namespace orvane
