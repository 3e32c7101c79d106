#pragma once

#include <string>
#include <string_view>

namespace orvane {

enum class QVLLTFSStringEncoderType { None = 0, Encode = 1, Decode = 2 };

/// One direction of the LTFS name encoding, to hand to whoever builds a tree. A plain value.
class QVLLTFSStringEncoder {
public:
    explicit QVLLTFSStringEncoder(QVLLTFSStringEncoderType type);

    /// Converts a name, or every component of a path.
    std::string encodedStringForString(std::string_view string) const;

private:
    QVLLTFSStringEncoderType m_type;
};

} // namespace orvane
