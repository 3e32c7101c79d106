#include "tapekit/scsi/SenseMessages.h"

#include <algorithm>
#include <span>

namespace orvane {
namespace {

struct SenseMessage {
    std::uint16_t code; // ASC in the high byte, ASCQ in the low one
    const char* text;
};

constexpr SenseMessage kRecoveredErrorMessages[] = {
    {0x0000, "NO ADDITIONAL SENSE INFORMATION"},
    {0x0017, "DRIVE NEEDS CLEANING"},
    {0x0C00, "WRITE ERROR...DATA WAS WRITTEN"},
    {0x1100, "READ ERROR...DATA WAS READ"},
    {0x1701, "RECOVERED DATA WITH RETRIES"},
    {0x3700, "ROUNDED PARAMETER"},
    {0x5D00, "FAILURE PREDICTION THRESHOLD EXCEEDED"},
    {0x5DFF, "FAILURE PREDICTION THRESHOLD EXCEEDED (FALSE)"},
    {0x8252, "DEGRADED MEDIA"},
    {0x8383, "DRIVE HAS BEEN CLEANED"},
};

constexpr SenseMessage kNotReadyMessages[] = {
    {0x0400, "LOGICAL UNIT NOT READY, CAUSE NOT REPORTABLE"},
    {0x0401, "LOGICAL UNIT IS IN PROCESS OF BECOMING READY"},
    {0x0402, "INITIALIZING COMMAND REQUIRED"},
    {0x0404, "NOT READY, FORMAT IN PROGRESS"},
    {0x0412, "LOGICAL UNIT NOT READY, OFFLINE"},
    {0x0413, "LOGICAL UNIT NOT READY, SA CREATION IN PROGRESS"},
    {0x0B01, "WARNING - SPECIFIED TEMPERATURE EXCEEDED"},
    {0x3003, "CLEANING IN PROGRESS"},
    {0x3007, "CLEANING FAILURE"},
    {0x3A00, "MEDIUM NOT PRESENT"},
    {0x3A04, "NOT READY - MEDIUM AUXILIARY MEMORY ACCESSIBLE"},
    {0x3E00, "LOGICAL UNIT HAS NOT SELF-CONFIGURED"},
    {0x5300, "MEDIA LOAD OR EJECT FAILED"},
    {0x7411, "SA CREATION PARAMETER VALUE REJECTED"},
};

constexpr SenseMessage kMediumErrorMessages[] = {
    {0x0410, "LOGICAL UNIT NOT READY, AUXILIARY MEMORY NOT ACCESSIBLE"},
    {0x0900, "TRACK FOLLOWING ERROR"},
    {0x0C00, "WRITE ERROR"},
    {0x1100, "UNRECOVERED READ ERROR"},
    {0x1112, "AUXILIARY MEMORY READ ERROR"},
    {0x1400, "RECORDED ENTITY NOT FOUND"},
    {0x3000, "INCOMPATIBLE MEDIUM INSTALLED"},
    {0x3001, "CANNOT READ MEDIUM, UNKNOWN FORMAT"},
    {0x3002, "CANNOT READ MEDIUM, INCOMPATIBLE FORMAT"},
    {0x300D, "WORM MEDIUM - TAMPERING DETECTED"},
    {0x3100, "MEDIUM FORMAT CORRUPTED"},
    {0x3B00, "SEQUENTIAL POSITIONING ERROR"},
    {0x5000, "WRITE APPEND ERROR"},
    {0x5100, "ERASE FAILURE"},
    {0x5200, "CARTRIDGE FAULT"},
    {0x5300, "MEDIA LOAD OR EJECT FAILED"},
    {0x5304, "MEDIUM THREAD OR UNTHREAD FAILURE"},
    {0xEE60, "ENCRYPTION - PROXY COMMAND ERROR"},
    {0xEED0, "ENCRYPTION - DATA READ DECRYPTION FAILURE"},
    {0xEED1, "ENCRYPTION - DATA READ AFTER WRITE DECRYPTION FAILURE"},
    {0xEEE0, "ENCRYPTION - KEY TRANSLATION FAILURE"},
    {0xEEE1, "ENCRYPTION - KEY TRANSLATION AMBIGUOUS"},
    {0xEEF0, "ENCRYPTION - DECRYPTION FENCED (READ)"},
    {0xEEF1, "ENCRYPTION - ENCRYPTION FENCED (WRITE)"},
};

constexpr SenseMessage kHardwareErrorMessages[] = {
    {0x0302, "EXCESSIVE WRITE ERRORS"},
    {0x0403, "MANUAL INTERVENTION REQUIRED"},
    {0x1001, "LOGICAL BLOCK GUARD CHECK FAILED"},
    {0x4100, "DATA PATH FAILURE"},
    {0x4400, "INTERNAL TARGET FAILURE"},
    {0x5100, "ERASE FAILURE"},
    {0x5200, "CARTRIDGE FAULT"},
    {0x5300, "MEDIA LOAD OR EJECT FAILED"},
    {0x5304, "MEDIUM THREAD OR UNTHREAD FAILURE"},
    {0x80C0, "Network init"},
    {0x80C1, "Telnet interface"},
    {0x80C2, "Webserver"},
    {0x80C3, "EEPROM parameter"},
    {0x80C4, "Cannot init LAN card"},
    {0x80C5, "Write to EEPROM failed"},
    {0x80C6, "Ping command did not reach target"},
    {0x80C7, "Cannot upgrade from USB"},
    {0x80C9, "Cannot Upgrade Robotic from Flash"},
    {0x80D0, "ROM error"},
    {0x80D1, "RAM error"},
    {0x80D2, "NVRAM error"},
    {0x80D3, "CTC error"},
    {0x80D4, "UART error"},
    {0x80D5, "Display error"},
    {0x80D6, "Memory error"},
    {0x80D7, "Fatal system error"},
    {0x80D8, "dBase error"},
    {0x80D9, "No SCSI IC detected"},
    {0x80DA, "Different bar code labels"},
    {0x80DB, "External cooling fan failure"},
    {0x80DC, "Internal I2C bus error"},
    {0x80DF, "Power good signal changed from 2 to 1 PS"},
    {0x80E0, "Incompatible magazine detected"},
    {0x80E2, "Unsupported accessory detected"},
    {0x80EB,
     "Power supply health check failed due to a power supply failure. Please contact service."},
    {0x8180, "Cannot initialize bar code reader"},
    {0x8181, "No response from bar code reader"},
    {0x8182, "No response from EEPROM"},
    {0x8183, "Slave robotic generic problem"},
    {0x8184, "Setting of gripper pic value failed"},
    {0x8185, "Setting of slider pic value failed"},
    {0x8186, "Setting of elevator pic value failed"},
    {0x8187, "Setting of rotation pic value failed"},
    {0x8188, "Setting of sled pic value failed"},
    {0x8189, "Gripper blocked"},
    {0x818A, "Slider blocked"},
    {0x818B, "Elevator blocked"},
    {0x818C, "Rotation blocked"},
    {0x818D, "Sled blocked"},
    {0x818E, "Cannot find gripper block"},
    {0x818F, "Cannot find slider block"},
    {0x8190, "Cannot find elevator block"},
    {0x8191, "Cannot find rotation block"},
    {0x8192, "Cannot find sled block"},
    {0x8193, "Gripper outside range"},
    {0x8194, "Slider outside range"},
    {0x8195, "Elevator outside range"},
    {0x8196, "Rotation outside range"},
    {0x8197, "Sled outside range"},
    {0x8198, "No cartridge present sensor found"},
    {0x8199, "No slider home sensor found"},
    {0x819A, "No rotation home sensor found"},
    {0x819B, "No sled position sensor found"},
    {0x819C, "The range of gripper is wrong"},
    {0x819D, "The range of slider is wrong"},
    {0x819E, "The range of elevator is wrong"},
    {0x819F, "The range of rotation is wrong"},
    {0x81A0, "The range of sled is wrong"},
    {0x81A1, "Open import/export element failed"},
    {0x81B0, "Slave robotic controller response timeout"},
    {0x81B1, "NACK received from slave robotic controller"},
    {0x81B2, "Slave robotic controller communication failed"},
    {0x81B3, "Slave robotic controller urgent stop"},
    {0x81B4, "Cartridge did not transport completely"},
    {0x81B5, "Slave robotic controller does not respond on command"},
    {0x82F0, "Over temperature problem"},
    {0x82F1, "Drive communication error"},
    {0x82F2, "Drive sled not present"},
    {0x82F3, "Drive broken: needs repair"},
    {0x82F4, "Drive load timeout"},
    {0x82F5, "Drive unload timeout"},
    {0x82F8, "Drive invalid command"},
    {0x82F9, "Drive invalid parameter"},
    {0x82FA, "SDCI microcode error"},
    {0x82FB, "Drive logged out"},
    {0x82FC, "Internal drive command failed with Check Condition"},
    {0x82FD, "Internal drive command timeout"},
    {0xEE0E, "ENCRYPTION - KEY SERVICE TIME-OUT"},
    {0xEE0F, "ENCRYPTION - KEY SERVICE FAILURE"},
};

constexpr SenseMessage kIllegalRequestMessages[] = {
    {0x0E03, "INVALID FIELD IN COMMAND INFORMATION UNIT"},
    {0x1A00, "PARAMETER LIST LENGTH ERROR"},
    {0x2000, "INVALID COMMAND OPERATION CODE"},
    {0x200C, "ILLEGAL COMMAND WHEN NOT IN APPEND-ONLY MODE"},
    {0x2101, "Invalid Element Address"},
    {0x2400, "INVALID FIELD IN CDB"},
    {0x2500, "LOGICAL UNIT NOT SUPPORTED"},
    {0x2600, "INVALID FIELD IN PARAMETER LIST"},
    {0x2601, "Parameter list error: parameter not supported"},
    {0x2602, "PARAMETER VALUE INVALID"},
    {0x2604, "INVALID RELEASE OF PERSISTENT RESERVATION"},
    {0x2611, "ENCRYPTION - INCOMPLETE KEY-ASSOCIATE DATA SET"},
    {0x2612, "VENDOR SPECIFIC KEY REFERENCE NOT FOUND"},
    {0x2690, "Wrong firmware image, does not fit boot code"},
    {0x2691, "Wrong personality firmware image"},
    {0x2692, "Wrong firmware image, checksum error"},
    {0x2904, "DEVICE INTERNAL RESET"},
    {0x2A0B, "ERROR HISTORY SNAPSHOT RELEASED"},
    {0x2C00, "COMMAND SEQUENCE ERROR"},
    {0x2C0B, "NOT RESERVED"},
    {0x3012, "Incompatible Medium"},
    {0x3900, "Saving parameters not supported"},
    {0x3B00, "SEQUENTIAL POSITIONING ERROR"},
    {0x3B0C, "POSITION PAST BEGINNING OF MEDIUM"},
    {0x3B0D, "Medium destination element full"},
    {0x3B0E, "Medium source element empty"},
    {0x3B11, "Medium magazine not accessible"},
    {0x3B81, "Medium belongs to another partition"},
    {0x3BA0, "Medium transfer element full"},
    {0x4480, "Bad status library controller"},
    {0x4481, "Source not ready"},
    {0x4482, "Destination not ready"},
    {0x4483, "Cannot make reservation"},
    {0x4484, "Wrong drive type"},
    {0x4485, "Invalid slave robotic controller request"},
    {0x4486, "Accessor not initialized"},
    {0x4900, "INVALID MESSAGE ERROR"},
    {0x5302, "MEDIUM REMOVAL PREVENTED"},
    {0x5508, "MAXIMUM NUMBER OF SUPPLEMENTAL DECRYPTION KEYS EXCEEDED"},
    {0x7408, "DIGITAL SIGNATURE VALIDATION FAILURE"},
    {0x740C, "UNABLE TO DECRYPT PARAMETER LIST"},
    {0x7410, "SA CREATION PARAMETER VALUE INVALID"},
    {0x7411, "SA CREATION PARAMETER VALUE REJECTED"},
    {0x7412, "INVALID SA USAGE"},
    {0x7430, "SA CREATION PARAMETER NOT SUPPORTED"},
    {0x805D, "Wrong drive fw for drive"},
    {0x805E, "Full height drive at illegal position"},
    {0x8075, "Download prevented due to incompatible bar code reader hardware"},
    {0x8077, "Download prevented due to incompatible LCM"},
    {0x8078, "Download prevented due to incompatible Rob Code"},
    {0x8079, "Download prevented due to incompatible drive version"},
    {0x8283, "BAD MICROCODE DETECTED"},
    {0x8300, "Failure in LME interface"},
    {0xA301, "OEM Vendor-specific"},
    {0xEE00, "ENCRYPTION - KEY SERVICE NOT ENABLED"},
    {0xEE01, "ENCRYPTION - KEY SERVICE NOT CONFIGURED"},
    {0xEE02, "ENCRYPTION - KEY SERVICE NOT AVAILABLE"},
    {0xEE0D, "ENCRYPTION - MESSAGE CONTENT ERROR"},
    {0xEE10, "ENCRYPTION - KEY REQUIRED"},
    {0xEE20, "ENCRYPTION - KEY COUNT EXCEEDED"},
    {0xEE21, "ENCRYPTION - KEY ALIAS EXCEEDED"},
    {0xEE22, "ENCRYPTION - KEY RESERVED"},
    {0xEE23, "ENCRYPTION - KEY CONFLICT"},
    {0xEE24, "ENCRYPTION - KEY METHOD CHANGE"},
    {0xEE25, "ENCRYPTION - KEY FORMAT NOT SUPPORTED"},
    {0xEE26, "ENCRYPTION - UNAUTHORIZED REQUEST - DAK"},
    {0xEE27, "ENCRYPTION - UNAUTHORIZED REQUEST - DSK"},
    {0xEE28, "ENCRYPTION - UNAUTHORIZED REQUEST - EAK"},
    {0xEE29, "ENCRYPTION - AUTHENTICATION FAILURE"},
    {0xEE2A, "ENCRYPTION - INVALID RDKI"},
    {0xEE2B, "ENCRYPTION - KEY INCORRECT"},
    {0xEE2C, "ENCRYPTION - KEY WRAPPING FAILURE"},
    {0xEE2D, "ENCRYPTION - SEQUENCING FAILURE"},
    {0xEE2E, "ENCRYPTION - UNSUPPORTED TYPE"},
    {0xEE2F, "ENCRYPTION - NEW KEY ENCRYPTED WRITE PENDING"},
    {0xEE30, "ENCRYPTION - PROHIBITED REQUEST"},
    {0xEE31, "ENCRYPTION - KEY UNKNOWN"},
    {0xEE32, "ENCRYPTION - UNAUTHORIZED REQUEST - dCERT"},
    {0xEE42, "ENCRYPTION - EKM CHALLENGE PENDING"},
    {0xEEE2, "ENCRYPTION - KEY TRANSLATION DISALLOWED"},
    {0xEEFF, "ENCRYPTION - SECURITY PROHIBITED FUNCTION"},
    {0xEF01, "ENCRYPTION - KEY SERVICE NOT CONFIGURED"},
};

constexpr SenseMessage kUnitAttentionMessages[] = {
    {0x2800, "NOT READY TO READY TRANSITION, MEDIUM MAY HAVE CHANGED"},
    {0x2801, "IMPORT OR EXPORT ELEMENT ACCESSED"},
    {0x2900, "POWER ON, RESET, OR BUS DEVICE RESET OCCURRED"},
    {0x2901, "Power on occurred"},
    {0x2902, "SCSI Bus reset occurred"},
    {0x2904, "DEVICE INTERNAL RESET"},
    {0x2905, "TRANSCEIVER MODE CHANGED TO SINGLE-ENDED"},
    {0x2906, "TRANSCEIVER MODE CHANGED TO LVD"},
    {0x2A01, "MODE PARAMETERS CHANGED"},
    {0x2A02, "LOG PARAMETERS CHANGED"},
    {0x2A03, "RESERVATIONS PREEMPTED"},
    {0x2A04, "RESERVATIONS RELEASED"},
    {0x2A05, "REGISTRATIONS PREEMPTED"},
    {0x2A0A, "ERROR HISTORY I_T NEXUS CLEARED"},
    {0x2A11, "ENCRYPTION - DATA ENCRYPTION PARAMETERS CHANGED BY ANOTHER I_T NEXUS"},
    {0x2A12, "ENCRYPTION - DATA ENCRYPTION PARAMETERS CHANGED BY VENDOR SPECIFIC EVENT"},
    {0x2A14, "SA CREATION CAPABILITIES DATA HAS CHANGED"},
    {0x2F00, "COMMANDS CLEARED BY ANOTHER INITIATOR"},
    {0x3B12, "MEDIUM MAGAZINE REMOVED"},
    {0x3B13, "MEDIUM MAGAZINE INSERTED"},
    {0x3F01, "MICROCODE HAS BEEN CHANGED"},
    {0x3F02, "CHANGED OPERATING DEFINITION"},
    {0x3F03, "INQUIRY DATA HAS CHANGED"},
    {0x3F05, "DEVICE IDENTIFIER CHANGED"},
    {0x3F0E, "REPORTED LUNS DATA HAS CHANGED"},
    {0x5DFF, "FAILURE PREDICTION THRESHOLD EXCEEDED (FALSE)"},
    {0xEE11, "ENCRYPTION - KEY GENERATION"},
    {0xEE12, "ENCRYPTION - KEY CHANGE DETECTED"},
    {0xEE13, "ENCRYPTION - KEY TRANSLATION"},
    {0xEE18, "ENCRYPTION - CHANGED (READ)"},
    {0xEE19, "ENCRYPTION - CHANGED (WRITE)"},
    {0xEE40, "ENCRYPTION - EKM IDENTIFIER CHANGED"},
    {0xEE41, "ENCRYPTION - EKM CHALLENGE CHANGED"},
    {0xEE50, "ENCRYPTION - INITIATOR IDENTIFIER CHANGED"},
    {0xEE51, "ENCRYPTION - INITIATOR RESPONSE CHANGED"},
    {0xEF01, "ENCRYPTION - KEY SERVICE NOT CONFIGURED"},
    {0xEF10, "ENCRYPTION - KEY REQUIRED"},
    {0xEF11, "ENCRYPTION - KEY GENERATION"},
    {0xEF13, "ENCRYPTION - KEY TRANSLATION"},
    {0xEF1A, "ENCRYPTION - KEY OPTIONAL"},
};

constexpr SenseMessage kDataProtectMessages[] = {
    {0x2610, "ENCRYPTION - DATA DECRYPTION KEY FAIL LIMIT"},
    {0x2700, "WRITE PROTECTED"},
    {0x2A13, "ENCRYPTION - DATA KEY INSTANCE COUNTER CHANGED"},
    {0x3005, "CANNOT WRITE MEDIUM, INCOMPATIBLE FORMAT"},
    {0x3006, "CANNOT FORMAT MEDIUM - INCOMPATIBLE MEDIUM"},
    {0x300C, "DATA PROTECT/WORM MEDIUM - OVERWRITE ATTEMPTED"},
    {0x300D, "DATA PROTECT/WORM MEDIUM - INTEGRITY CHECK"},
    {0x5001, "WRITE APPEND POSITION ERROR (WORM)"},
    {0x5200, "CARTRIDGE FAULT"},
    {0x5A02, "OPERATOR SELECTED WRITE PROTECT"},
    {0x7400, "SECURITY ERROR"},
    {0x7401, "ENCRYPTION - UNABLE TO DECRYPT DATA"},
    {0x7402, "ENCRYPTION - UNENCRYPTED DATA ENCOUNTERED WHILE DECRYPTING"},
    {0x7403, "ENCRYPTION - INCORRECT DATA ENCRYPTION KEY"},
    {0x7404, "ENCRYPTION - CRYPTOGRAPHIC INTEGRITY VALIDATION FAILED"},
    {0x7405, "ENCRYPTION - ERROR DECRYPTING DATA"},
    {0x7406, "UNKNOWN SIGNATURE VERIFICATION KEY"},
    {0x7407, "ENCRYPTION PARAMETERS NOT USEABLE"},
    {0x7409, "ENCRYPTION MODE MISMATCH ON READ"},
    {0x740A, "ENCRYPTED BLOCK NOT RAW READ ENABLED"},
    {0x740B, "INCORRECT ENCRYPTION PARAMETERS"},
    {0x746F, "EXTERNAL DATA ENCRYPTION CONTROL ERROR"},
    {0xEE0E, "ENCRYPTION - KEY SERVICE TIME-OUT"},
    {0xEE0F, "ENCRYPTION - KEY SERVICE FAILURE"},
    {0xEF10, "ENCRYPTION - KEY REQUIRED"},
    {0xEF11, "ENCRYPTION - KEY GENERATION"},
    {0xEF13, "ENCRYPTION - KEY TRANSLATE"},
    {0xEF1A, "ENCRYPTION - KEY OPTIONAL"},
    {0xEFA0, "ENCRYPTION - KEY REQUIRED (T10)"},
    {0xEFA1, "ENCRYPTION - KEY GENERATION (T10)"},
    {0xEFC0, "ENCRYPTION - NO OPERATION"},
};

const char* lookUp(std::span<const SenseMessage> table, std::uint8_t asc, std::uint8_t ascq,
                   const char* noMatch)
{
    const auto row = std::ranges::find(table, asc << 8 | ascq, &SenseMessage::code);
    return row == table.end() ? noMatch : row->text;
}

} // namespace

QString getASC_ASCQ_Sense1_Error(std::uint8_t asc, std::uint8_t ascq)
{
    return lookUp(kRecoveredErrorMessages, asc, ascq, "Sense1NoMatch");
}

QString getASC_ASCQ_Sense2_Error(std::uint8_t asc, std::uint8_t ascq)
{
    return lookUp(kNotReadyMessages, asc, ascq, "Sense2NoMatch");
}

QString getASC_ASCQ_Sense3_Error(std::uint8_t asc, std::uint8_t ascq)
{
    return lookUp(kMediumErrorMessages, asc, ascq, "Sense3NoMatch");
}

QString getASC_ASCQ_Sense4_Error(std::uint8_t asc, std::uint8_t ascq)
{
    constexpr std::uint8_t diagnosticFailure = 0x40; // its qualifier names the component
    return lookUp(kHardwareErrorMessages, asc, ascq,
                  asc == diagnosticFailure ? "DIAGNOSTIC FAILURE" : "Sense4NoMatch");
}

QString getASC_ASCQ_Sense5_Error(std::uint8_t asc, std::uint8_t ascq)
{
    return lookUp(kIllegalRequestMessages, asc, ascq, "Sense5NoMatch");
}

QString getASC_ASCQ_Sense6_Error(std::uint8_t asc, std::uint8_t ascq)
{
    return lookUp(kUnitAttentionMessages, asc, ascq, "Sense6NoMatch");
}

QString getASC_ASCQ_Sense7_Error(std::uint8_t asc, std::uint8_t ascq)
{
    return lookUp(kDataProtectMessages, asc, ascq, "Sense7NoMatch");
}

} // namespace orvane
