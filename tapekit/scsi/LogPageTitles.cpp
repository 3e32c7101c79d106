#include "tapekit/scsi/LogPageTitles.h"

#include <algorithm>
#include <span>

namespace orvane {
namespace {

struct ParameterTitle {
    int parameter;
    const char* title;
};

constexpr ParameterTitle kPage02Titles[] = {
    {0x0003, "Total Corrected Write Errors "},
    {0x0004, "Total Write Retries"},
    {0x0005, "Total Write Kibibytes Processed "},
    {0x0006, "Total Uncorrected Write Errors"},
};

constexpr ParameterTitle kPage03Titles[] = {
    {0x0003, "Total Corrected Read Errors "},
    {0x0004, "Total Read Retries"},
    {0x0005, "Total Read Kibibytes Processed "},
    {0x0006, "Total Uncorrected Read Errors"},
};

constexpr ParameterTitle kPage0CTitles[] = {
    {0x0000, "Total Channel Write Bytes"},
    {0x0001, "Total Device Write Bytes"},
    {0x0002, "Total Device Read Bytes"},
    {0x0003, "Total Channel Read Bytes"},
    {0x0004, "Approximate native capacity from BOP to EOD"},
    {0x0005, "Approximate native capacity between BOP and EW"},
    {0x0006, "Minimum native capacity between EW and LEOP"},
    {0x0007, "Approximate native capacity from BOP to the current position"},
    {0x0008, "Maximum native capacity that is currently allowed in buffer"},
    {0x0100, "Cleaning Requested"},
    {0x8000, "Total Megabytes Processed Since Cleaning"},
    {0x8001, "Lifetime load cycles"},
    {0x8002, "Lifetime cleaning cycles"},
    {0x8003, "Lifetime Power-on time"},
};

constexpr ParameterTitle kPage0DTitles[] = {
    {0x0003, "Deck Temperature"},
    {0x0100, "Deck Relative Humidity"},
};

constexpr ParameterTitle kPage11Titles[] = {
    {0x0000, "Very high frequency data"},
    {0x0001, "Very high frequency polling delay"},
    {0x0002, "DT device ADC data encryption control status"},
    {0x0003, "Key management error data"},
    {0x0004, "Extended very high frequency data"},
    {0x0101, "DT device primary port status"},
    {0x0102, "DT device primary port status"},
    {0x0200, "Potential conflict list entries present"},
    {0x8000, "Medium VolSer"},
    {0x8001, "Medium Status Data"},
    {0x8100, "Drive Status Data"},
    {0x9101, "Primary Port Features"},
    {0x9102, "Primary Port Features"},
    {0xE000, "Encryption Control Descriptor"},
};

constexpr ParameterTitle kPage14Titles[] = {
    {0x0000, "Lifetime volume loads"},
    {0x0001, "Lifetime cleaning operations"},
    {0x0002, "Lifetime power on hours"},
    {0x0003, "Lifetime medium motion"},
    {0x0004, "Lifetime meters of tape processed"},
    {0x0005, "Lifetime medium motion incompatible medium last loaded"},
    {0x0006, "Lifetime power on hours when the last temperature condition occurred"},
    {0x0007, "Lifetime power on hours when the last power consumption condition occurred"},
    {0x0008, "Medium motion hours since last successful cleaning operation"},
    {0x0009, "Medium motion hours since second to last successful cleaning operation"},
    {0x000A, "Medium motion hours since third to last successful cleaning operation"},
    {0x000B, "Lifetime power on hours when the last operator initiated forced reset or eject"},
    {0x000C, "Lifetime power cycles"},
    {0x000D, "Volume loads since last parameter reset"},
    {0x000E, "Hard write errors"},
    {0x000F, "Hard read errors"},
    {0x0010, "Duty cycle sample time"},
    {0x0011, "Read duty cycle"},
    {0x0012, "Write duty cycle"},
    {0x0013, "Activity duty cycle"},
    {0x0014, "Volume not present duty cycle"},
    {0x0015, "Ready duty cycle"},
    {0x0040, "Drive manufacturer serial number"},
    {0x0041, "Drive serial number"},
    {0x0080, "Medium removal prevented"},
    {0x0081, "Maximum recommended mechanism temperature exceeded"},
    {0x1000, "Medium motion hours for each medium type"},
};

constexpr ParameterTitle kPage17Titles[] = {
    {0x0001, "Volume Mounts"},
    {0x0002, "Volume Datasets Written"},
    {0x0003, "Volume Recovered Write Data Errors"},
    {0x0004, "Volume Unrecovered Write Data Errors ie write perms"},
    {0x0005, "Volume Write Servo Errors"},
    {0x0006, "Volume Unrecovered Write Servo Errors"},
    {0x0007, "Volume Datasets Read"},
    {0x0008, "Volume Recovered Read Errors"},
    {0x0009, "Volume Unrecovered Read Errors ie read perms"},
    {0x000C, "Last Mount Unrecovered Write errors"},
    {0x000D, "Last mount unrecovered read errors"},
    {0x000E, "Last mount MB written"},
    {0x000F, "Last mount MB read"},
    {0x0010, "Lifetime MB written"},
    {0x0011, "Lifetime MB read"},
    {0x0012, "Last load write compression ratio"},
    {0x0013, "Last load read compression ratio"},
    {0x0014, "Medium mount time"},
    {0x0015, "Medium ready time"},
    {0x0016, "Total native capacity"},
    {0x0017, "Total used native capacity"},
    {0x0040, "Volume serial number"},
    {0x0041, "Tape lot identifier"},
    {0x0042, "Volume barcode"},
    {0x0043, "Volume manufacturer "},
    {0x0044, "Volume license code"},
    {0x0045, "Volume personality"},
    {0x0080, "Write protect"},
    {0x0081, "WORM"},
    {0x0082, "Maximum recommended tape path temperature exceeded"},
    {0x0101, "Beginning of medium passes"},
    {0x0102, "Middle of tape passes"},
    {0x0200, "First encrypted logical object identifiers"},
    {0x0201, "First unencrypted logical object..."},
    {0x0202, "Approximate native capacity of partitions"},
    {0x0203, "Approximate used native capacity of partitions"},
    {0x0204, "Approximate remaining native capacity to early warning of partitions"},
};

constexpr ParameterTitle kPage1BTitles[] = {
    {0x0000, "Read Compression ratio"},
    {0x0001, "Write Compression ratio"},
    {0x0002, "Megabytes transferred to application client "},
    {0x0003, "Bytes transferred to application client"},
    {0x0004, "Megabytes read from medium"},
    {0x0005, "Bytes read from medium"},
    {0x0006, "Megabytes transferred from application client"},
    {0x0007, "Bytes transferred from application client "},
    {0x0008, "Megabytes written to medium"},
    {0x0009, "Bytes written to medium"},
    {0x0100, "Data compression enabled"},
};

constexpr ParameterTitle kPage31Titles[] = {
    {0x0001, "Partition 0 Remaining Capacity"},
    {0x0002, "Partition 1 Remaining Capacity"},
    {0x0003, "Partition 0 Maximum Capacity"},
    {0x0004, "Partition 1 Maximum Capacity"},
};

constexpr ParameterTitle kPage32Titles[] = {
    {0x0000, "Read Compression ratio x 100"},      {0x0001, "Write Compression ratio x 100"},
    {0x0002, "Megabytes transferred to server"},   {0x0003, "Bytes transferred to server"},
    {0x0004, "Megabytes read from tape"},          {0x0005, "Bytes read from tape"},
    {0x0006, "Megabytes transferred from server"}, {0x0007, "Bytes transferred from server"},
    {0x0008, "Megabytes written to tape"},         {0x0009, "Bytes written to tape"},
};

constexpr ParameterTitle kPage3CTitles[] = {
    {0x0001, "Write Media Blocks Counter"},
    {0x0002, "Rewrite Media Blocks Counter"},
    {0x0003, "Read Media Blocks Counter"},
    {0x0004, "ECC Corrections Counter"},
    {0x0005, "Reread Media Blocks Counter"},
    {0x0006, "Cumulative Cartridge Loads Counter"},
    {0x0007, "Time Since Last Cleaning Counter"},
    {0x0008, "Cumulative Power On Time Counter"},
    {0x0009, "Cumulative Time Tape is Loaded and Tensioned"},
    {0x000A, "Cumulative Cleaning Counter"},
    {0x000B, "WORN MEDIA Flag"},
    {0x000C, "DEAD MEDIA Flag"},
    {0x000D, "DEAD DRIVE Flag"},
    {0x0011, "Clean Requested Flag"},
    {0x0015, "Cartridge Serial Number"},
};

struct PageTitles {
    int page;
    std::span<const ParameterTitle> titles;
    const char* otherwise;
};

constexpr PageTitles kPages[] = {
    {0x02, kPage02Titles, "Unknown"},   {0x03, kPage03Titles, "Unknown"},
    {0x0C, kPage0CTitles, "Unknown"},   {0x0D, kPage0DTitles, "Additional Component Temperatures"},
    {0x11, kPage11Titles, "Undefined"}, {0x14, kPage14Titles, "Undefined"},
    {0x17, kPage17Titles, "Undefined"}, {0x1B, kPage1BTitles, "Undefined"},
    {0x31, kPage31Titles, "Undefined"}, {0x32, kPage32Titles, "Undefined"},
    {0x3C, kPage3CTitles, "Undefined"},
};

} // namespace

QString getLogSense_Title(int page, int parameter)
{
    const auto table = std::ranges::find(kPages, page, &PageTitles::page);
    if (table == std::end(kPages))
        return "Bad Page";
    const auto row = std::ranges::find(table->titles, parameter, &ParameterTitle::parameter);
    return row == table->titles.end() ? table->otherwise : row->title;
}

QString getLogSense02_Title(int parameter)
{
    return getLogSense_Title(0x02, parameter);
}

QString getLogSense03_Title(int parameter)
{
    return getLogSense_Title(0x03, parameter);
}

QString getLogSense0C_Title(int parameter)
{
    return getLogSense_Title(0x0C, parameter);
}

QString getLogSense0D_Title(int parameter)
{
    return getLogSense_Title(0x0D, parameter);
}

QString getLogSense11_Title(int parameter)
{
    return getLogSense_Title(0x11, parameter);
}

QString getLogSense14_Title(int parameter)
{
    return getLogSense_Title(0x14, parameter);
}

QString getLogSense17_Title(int parameter)
{
    return getLogSense_Title(0x17, parameter);
}

QString getLogSense1B_Title(int parameter)
{
    return getLogSense_Title(0x1B, parameter);
}

QString getLogSense31_Title(int parameter)
{
    return getLogSense_Title(0x31, parameter);
}

QString getLogSense32_Title(int parameter)
{
    return getLogSense_Title(0x32, parameter);
}

QString getLogSense3C_Title(int parameter)
{
    return getLogSense_Title(0x3C, parameter);
}

} // namespace orvane
