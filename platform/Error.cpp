#include "platform/Error.h"

#include "platform/Text.h"

#include <system_error>

namespace orvane {

Error Error::posix(int number, std::string_view subject)
{
    return {.domain = kPosixErrorDomain,
            .code = number,
            .description = toQString(std::generic_category().message(number)),
            .reason = toQString(subject)};
}

bool Error::is(const QString& otherDomain, int otherCode) const
{
    return code == otherCode && domain == otherDomain;
}

QString Error::toString() const
{
    const QString text = reason.isEmpty() ? description : description + ": " + reason;
    return QString("%1 (%2 %3)").arg(text, domain, QString::number(code));
}

} // namespace orvane
