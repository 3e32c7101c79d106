#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QVariant>

#include <cstdint>

// Numbers and dates as the interface and the logs show them. Stateless; for any thread.

namespace orvane {

/// "Less than a minute", "12 minutes", "1.5 hours".
class QVITimeToStringValueTransformer {
    Q_DECLARE_TR_FUNCTIONS(QVITimeToStringValueTransformer)

public:
    static QString transformedValue(double seconds);
};

/// "999 B/s", "1.5 MB/s", in decimal units.
class QVITransferSpeedToStringValueTransformer {
    Q_DECLARE_TR_FUNCTIONS(QVITransferSpeedToStringValueTransformer)

public:
    static QString transformedValue(double bytesPerSecond);
};

/// "999 Bytes", "1.2 MB", in decimal units; "Unknown" for kUnknownSize.
class QVIDiskSpaceToStringValueTransformer {
    Q_DECLARE_TR_FUNCTIONS(QVIDiskSpaceToStringValueTransformer)

public:
    static QString transformedValue(std::uint64_t bytes);
};

/// "2024-03-05 at 14.07.09", in local time; empty for an invalid date.
class QVIDateToStringWithTimeValueTransformer {
public:
    static QString transformedValue(const QDateTime& date);
};

/// The pairing code as large, spaced, centred rich text; empty when there is no code.
class QVIPushConnectCodeToStringValueTransformer {
public:
    /// `code` is a number or a text of digits; `color` is a name such as "black" or "#fff".
    static QString transformedValue(const QVariant& code, const QString& color = "white");
};

} // namespace orvane
