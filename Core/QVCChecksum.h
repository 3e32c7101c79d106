#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace orvane {

inline constexpr double VDQHashingVersionNumber = 1227.0;
inline constexpr auto VDQHashingVersionString = "VDQHashing-1227";

class QVCChecksum;

/// Describes one algorithm, so that it can be chosen by name and its stored digests printed.
/// There is one per checksum class, `QVCChecksumMD5::kClass` and so on; compare their addresses.
struct ChecksumClass {
    const char* className;
    const char* name;
    const char* prettyName;
    std::uint16_t length; ///< Of a value, in bytes.
    std::unique_ptr<QVCChecksum> (*create)();
    bool valueIsText = false;

    QString stringForValue(const QByteArray& value) const;

    /// The text of a digest kept in a slot; "-" when the slot begins with eight zero bytes.
    QString stringForBytes(std::span<const std::byte> slot) const;

    template <typename Checksum>
    static std::unique_ptr<QVCChecksum> make()
    {
        return std::make_unique<Checksum>();
    }
};

/// A checksum that is fed in pieces and digested once, by one thread at a time. This base only
/// counts the bytes and has no value.
class QVCChecksum {
public:
    static const ChecksumClass kClass;

    QVCChecksum()
        : QVCChecksum(kClass)
    {}
    QVCChecksum(const QVCChecksum&) = delete;
    QVCChecksum& operator=(const QVCChecksum&) = delete;
    virtual ~QVCChecksum() = default;

    /// Refused once the checksum is digested.
    bool updateWithData(std::span<const std::byte> data);
    void updateWithBytes(const void* bytes, std::size_t length);

    /// Digests on the first call. Test errorCode() before trusting it.
    const std::optional<QByteArray>& value();
    QString valueString();
    bool isEqualToChecksum(const std::optional<QByteArray>& otherValue);
    bool isDigested() const { return m_value.has_value(); }

    /// Starts again. The error code stays.
    void reset();

    /// Records that the input could not be read, and resets.
    void failWithErrorCode(std::int64_t code);
    std::int64_t errorCode() const { return m_errorCode; }

    std::uint64_t bytesRead() const { return m_bytesRead; }
    void setBytesRead(std::uint64_t count) { m_bytesRead = count; }

    const ChecksumClass& checksumClass() const { return m_class; }
    QString name() const { return m_class.name; }
    QString prettyName() const { return m_class.prettyName; }
    std::uint16_t length() const { return m_class.length; }
    QString description();

protected:
    explicit QVCChecksum(const ChecksumClass& checksumClass)
        : m_class(checksumClass)
    {}

    virtual void restart() {}
    virtual bool feed(std::span<const std::byte>) { return true; }
    virtual std::optional<QByteArray> digest() { return std::nullopt; }

private:
    const ChecksumClass& m_class;
    std::optional<QByteArray> m_value;
    std::uint64_t m_bytesRead = 0;
    std::int64_t m_errorCode = 0;
};

} // namespace orvane
