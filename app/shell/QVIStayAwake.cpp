#include "app/shell/QVIStayAwake.h"

#include <stdexcept>

namespace orvane {

QVIStayAwake::QVIStayAwake(const QString& reason)
{
    constexpr int kLongestReason = 128;
    if (reason.size() > kLongestReason) {
        throw std::invalid_argument("QVIStayAwake Can't stay awake with reason: "
                                    + reason.toStdString()
                                    + ". The reason must be less than 129 characters");
    }
    m_assertions.emplace(reason);
}

} // namespace orvane
