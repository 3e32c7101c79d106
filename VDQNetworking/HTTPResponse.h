#pragma once

#include <QByteArray>
#include <QList>

#include <optional>
#include <utility>

namespace orvane {

/// A complete answer of a server, whatever its status.
struct HTTPResponse {
    int statusCode = 0;
    QList<std::pair<QByteArray, QByteArray>> headers{};
    QByteArray body{};

    /// The field of that name, in any letter case.
    std::optional<QByteArray> header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return std::nullopt;
    }
};

} // namespace orvane
