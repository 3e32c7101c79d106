#pragma once

#include "platform/Expected.h"

#include <QStringList>
#include <QVariantMap>

#include <cerrno>
#include <functional>
#include <string_view>

namespace orvane {

/// The domain of errors whose code is an errno value.
inline const QString kPosixErrorDomain = QStringLiteral("POSIXErrorDomain");

/// What went wrong, for the code that reacts (domain, code) and for the person who reads it.
struct Error {
    QString domain;
    int code = 0;
    QString description;
    QString reason;
    QString suggestion;
    QStringList options; ///< Titles of the ways out, for an alert's buttons.
    QVariantMap userInfo;

    /// The system's text for `number`; the reason names `subject`, usually a path.
    static Error posix(int number, std::string_view subject = {});

    bool is(const QString& otherDomain, int otherCode) const;
    bool isPosix(int number) const { return is(kPosixErrorDomain, number); }

    /// All of it in one line, for logs.
    QString toString() const;

    bool operator==(const Error&) const = default;
};

template <typename T>
using Result = tl::expected<T, Error>;

/// Receives the outcome of a request, exactly once.
template <typename T = void>
using Completion = std::function<void(Result<T>)>;

/// `return failure(error);` ends any function that returns a Result.
inline tl::unexpected<Error> failure(Error error)
{
    return tl::unexpected<Error>(std::move(error));
}

inline tl::unexpected<Error> posixFailure(int number, std::string_view subject = {})
{
    return failure(Error::posix(number, subject));
}

} // namespace orvane

Q_DECLARE_METATYPE(orvane::Error)
