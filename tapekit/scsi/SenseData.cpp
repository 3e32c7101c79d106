#include "tapekit/scsi/SenseData.h"

#include "tapekit/scsi/SenseMessages.h"

#include <algorithm>
#include <cstdio>

namespace orvane {
namespace {

constexpr int kSenseKeyByte = 2;
constexpr int kAscByte = 12;
constexpr int kAscqByte = 13;

using MessageLookup = QString (*)(std::uint8_t, std::uint8_t);

/// A sense key either has a table of messages or is described by its name.
struct SenseKey {
    MessageLookup lookUp;
    const char* name;
};

constexpr SenseKey kSenseKeys[16] = {
    {nullptr, "NO SENSE"},
    {getASC_ASCQ_Sense1_Error, nullptr},
    {getASC_ASCQ_Sense2_Error, nullptr},
    {getASC_ASCQ_Sense3_Error, nullptr},
    {getASC_ASCQ_Sense4_Error, nullptr},
    {getASC_ASCQ_Sense5_Error, nullptr},
    {getASC_ASCQ_Sense6_Error, nullptr},
    {getASC_ASCQ_Sense7_Error, nullptr},
    {nullptr, "BLANK CHECK"},
    {nullptr, "VENDOR SPECIFIC"},
    {nullptr, "COPY ABORTED"},
    {nullptr, "ABORTED COMMAND"},
    {nullptr, "RESERVED SENSE KEY"},
    {nullptr, "VOLUME OVERFLOW"},
    {nullptr, "MISCOMPARE"},
    {nullptr, "COMPLETED"},
};

struct StatusSentence {
    int status;
    const char* text;
};

constexpr StatusSentence kStatusSentences[] = {
    {0x00, "The task completed with a status of GOOD."},
    {0x01,
     "If a task is aborted by the SCSI Protocol Layer due to it exceeding the timeout value specified by the task."},
    {0x02,
     " The task completed with a status of CHECK_CONDITION or PROTOCOL_TIMEOUT_OCCURRED. Additional information about the condition should be available in the sense data. "},
    {0x03, "The task completed with a status of DEVICE_NOT_RESPONDING."},
    {0x04, "The task completed with a status of CONDITION_MET or DEVICE_NOT_PRESENT."},
    {0x05, "The task completed with a status of DELIVERY_FAILURE."},
    {0x08,
     "The task completed with a status of BUSY. The device server might need time to process a request and a delay may be required."},
    {0x10, "The task completed with a status of INTERMEDIATE."},
    {0x14, "The task completed with a status of INTERMEDIATE_CONDITION_MET."},
    {0x18, "The task completed with a status of RESERVATION_CONFLICT."},
    {0x28,
     "The task completed with a status of TASK_SET_FULL. The device server may need to complete a task before the initiator sends another."},
    {0x30,
     "The task completed with a status of ACA_ACTIVE. The device server may need the initiator to clear the Auto-Contingent Allegiance before it will respond to new commands."},
    {0xFF, "The task completed with an undefined status."},
};

int senseKey(const ScsiSense& sense)
{
    return sense[kSenseKeyByte] & 0x0F;
}

void dump(const ScsiSense& sense)
{
    std::puts("ERR Sense Data (hex)");
    std::printf(" responseCode %2.2x\n", sense[0]);
    std::printf(" sensekey     %2.2x\n", sense[kSenseKeyByte]);
    for (int i = 1; i <= 4; ++i)
        std::printf(" info%d        %2.2x\n", i, sense[kSenseKeyByte + i]);
    std::printf(" ASC          %2.2x\n", sense[kAscByte]);
    std::printf(" ASCQ         %2.2x\n", sense[kAscqByte]);
    std::printf(" sksvSpecific MSB %x\n", sense[15]);
    std::printf(" sksvSpecific MID %x\n", sense[16]);
    std::printf(" sksvSpecific LSB %x\n", sense[17]);
}

} // namespace

QString errorDescriptionFromSenseData(const ScsiSense& sense, bool verbose)
{
    if (verbose)
        dump(sense);
    const SenseKey& key = kSenseKeys[senseKey(sense)];
    if (key.lookUp)
        return key.lookUp(sense[kAscByte], sense[kAscqByte]);
    return QString::asprintf("%s (ASC %02X, ASCQ %02X)", key.name, sense[kAscByte],
                             sense[kAscqByte]);
}

void printSenseString(const ScsiSense& sense)
{
    std::printf("  sense: Key: $%02x, ASC: $%02x, ASCQ: $%02x  \n", senseKey(sense),
                sense[kAscByte], sense[kAscqByte]);
}

QString StringForSCSITaskStatus(SCSITaskStatus status)
{
    const auto row =
        std::ranges::find(kStatusSentences, static_cast<int>(status), &StatusSentence::status);
    return row == std::end(kStatusSentences) ? kStatusSentences[0].text : row->text;
}

} // namespace orvane
