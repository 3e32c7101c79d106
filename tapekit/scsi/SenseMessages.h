#pragma once

#include <QString>

#include <cstdint>

namespace orvane {

// The message for an additional sense code and its qualifier, one function for each sense key.
// A code that is not known gives "Sense<key>NoMatch", never an empty text.
QString getASC_ASCQ_Sense1_Error(std::uint8_t asc, std::uint8_t ascq);
QString getASC_ASCQ_Sense2_Error(std::uint8_t asc, std::uint8_t ascq);
QString getASC_ASCQ_Sense3_Error(std::uint8_t asc, std::uint8_t ascq);
QString getASC_ASCQ_Sense4_Error(std::uint8_t asc, std::uint8_t ascq);
QString getASC_ASCQ_Sense5_Error(std::uint8_t asc, std::uint8_t ascq);
QString getASC_ASCQ_Sense6_Error(std::uint8_t asc, std::uint8_t ascq);
QString getASC_ASCQ_Sense7_Error(std::uint8_t asc, std::uint8_t ascq);

} // namespace orvane
