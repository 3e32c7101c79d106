#include "tapekit/content/QVLLTFSStringEncoder.h"

#include "tapekit/content/LTFSEncoding.h"

namespace orvane {

QVLLTFSStringEncoder::QVLLTFSStringEncoder(QVLLTFSStringEncoderType type)
    : m_type(type)
{}

std::string QVLLTFSStringEncoder::encodedStringForString(std::string_view string) const
{
    switch (m_type) {
    case QVLLTFSStringEncoderType::Encode:
        return stringByEncodingPathComponentsContainingCharacters(string);
    case QVLLTFSStringEncoderType::Decode: return stringByDecodingPathComponents(string);
    case QVLLTFSStringEncoderType::None: break;
    }
    return std::string(string);
}

} // namespace orvane
