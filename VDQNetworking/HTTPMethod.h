#pragma once

#include <QByteArray>

#include <optional>
#include <utility>

namespace orvane {

/// An HTTP method, with the encoded body for those that carry one.
class HTTPMethod {
public:
    static HTTPMethod post(const QByteArray& body) { return {"POST", body}; }
    static HTTPMethod put(const QByteArray& body) { return {"PUT", body}; }
    static HTTPMethod patch(const QByteArray& body) { return {"PATCH", body}; }
    static HTTPMethod get() { return {"GET", std::nullopt}; }
    static HTTPMethod deletion() { return {"DELETE", std::nullopt}; }

    const QByteArray& text() const { return m_text; }
    const std::optional<QByteArray>& body() const { return m_body; }

    bool operator==(const HTTPMethod&) const = default;

private:
    HTTPMethod(const char* text, std::optional<QByteArray> body)
        : m_text(text)
        , m_body(std::move(body))
    {}

    QByteArray m_text;
    std::optional<QByteArray> m_body;
};

} // namespace orvane
