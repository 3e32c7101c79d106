// Packing the calibration record into the four blocks of a cartridge's memory.

#include "tapekit/scsi/SCSILibClarivoCalibration.h"

namespace orvane {

namespace width = clarivo_width;

Result<std::map<int, QByteArray>>
SCSILibClarivoCalibration::dictionaryByPackingCalibrationDataToBinaryBlocks() const
{
    std::map<int, QByteArray> blocks;
    int identifier = kClarivoFirstAttribute;
    for (const auto& block :
         {data1FromPackedCVCalibrationData(), data2FromPackedCVCalibrationData(),
          data3FromPackedCVCalibrationData(), data4FromPackedCVCalibrationData()}) {
        if (!block)
            return incompleteCalibration();
        blocks[identifier++] = *block;
    }
    return blocks;
}

SCSILibClarivoCalibration::Bytes SCSILibClarivoCalibration::data1FromPackedCVCalibrationData() const
{
    return packBlock({packText(kClarivoCartridgeID, width::kCartridgeID),
                      packText(kClarivoMediaMfgSN, width::kMediaMfgSN),
                      packText(kClarivoCreationTime, width::kCreationTime),
                      packText(kClarivoCartridgeType, width::kCartridgeType),
                      packText(kClarivoDriveMfg, width::kDriveMfg),
                      packText(kClarivoProductType, width::kProductType),
                      packFloats(kClarivoFWriteFwdTime, width::kSeries),
                      packFloats(kClarivoFWriteRevTime, width::kSeries),
                      packFloats(kClarivoWriteFwd, width::kWriteFwdHead)});
}

SCSILibClarivoCalibration::Bytes SCSILibClarivoCalibration::data2FromPackedCVCalibrationData() const
{
    return packBlock(
        {packFloats(kClarivoWriteFwd, width::kSeries - width::kWriteFwdHead, width::kWriteFwdHead),
         packFloats(kClarivoFWriteRevCal, width::kSeries),
         packFloats(kClarivoReadRefFwd, width::kSeries),
         packFloats(kClarivoReadRefRev, width::kSeries),
         packFloats(kClarivoReadFwdCal, width::kRates)});
}

SCSILibClarivoCalibration::Bytes SCSILibClarivoCalibration::data3FromPackedCVCalibrationData() const
{
    return packBlock({packFloats(kClarivoReadRevCal, width::kRates),
                      packFloats(kClarivoWriteFwdCal, width::kRates),
                      packFloats(kClarivoWriteRevCal, width::kRates),
                      packFloats(kClarivoReadRefFwdTime, width::kReferenceTimes),
                      packFloats(kClarivoReadRefRevTime, width::kReferenceTimes),
                      packText(kClarivoMDS, width::kMDS)});
}

SCSILibClarivoCalibration::Bytes SCSILibClarivoCalibration::data4FromPackedCVCalibrationData() const
{
    return packBlock({packText(kClarivoToken, width::kWrittenToken)});
}

SCSILibClarivoCalibration::Bytes
SCSILibClarivoCalibration::packBlock(std::initializer_list<Bytes> fields)
{
    QByteArray block;
    for (const Bytes& field : fields) {
        if (!field)
            return std::nullopt;
        block += *field;
    }
    return block.leftJustified(kClarivoBlockSize, '\0');
}

SCSILibClarivoCalibration::Bytes SCSILibClarivoCalibration::packText(const QString& key,
                                                                     int length) const
{
    const QVariant text = m_cvData.allFields.value(key);
    if (text.typeId() != QMetaType::QString)
        return std::nullopt;
    return PackCVStringField(text.toString(), length);
}

SCSILibClarivoCalibration::Bytes SCSILibClarivoCalibration::packFloats(const QString& key,
                                                                       int count, int offset) const
{
    const QVariantList values = numbers(key);
    if (values.size() < offset + count)
        return std::nullopt;
    return PackFloatArrayForClarivoFromArrayWithOffset(values, count, offset);
}

} // namespace orvane
