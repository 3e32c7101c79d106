#pragma once

#include "platform/Error.h"
#include "tapekit/scsi/ClarivoBuffers.h"
#include "tapekit/scsi/ClarivoKeys.h"

#include <QVariantMap>

#include <cstdint>
#include <map>
#include <optional>
#include <span>

namespace orvane {

/// The calibration record of a cartridge, under the kClarivo… keys.
struct clarivoData {
    QVariantMap allFields;
};

/// The drive's error counters, named after their parameter codes in its vendor log page.
struct ClarivoCounters {
    std::uint64_t outboundWriteSkips10E = 0;
    std::uint64_t inboundWriteSkips10F = 0;
    std::uint64_t outboundReadSkips134 = 0;
    std::uint64_t inboundReadSkips135 = 0;
    std::uint64_t outboundDataSets150 = 0;
    std::uint64_t inboundDataSets151 = 0;
    std::uint64_t outboundDataSets160 = 0;
    std::uint64_t inboundDataSets161 = 0;
};

/// Error rates relative to the factory's; lower is better.
struct ClarivoQualities {
    double calibratedForwardWriteQuality = 0;
    double calibratedReverseWriteQuality = 0;
    double calibratedForwardReadQuality = 0;
    double calibratedReverseReadQuality = 0;
};

/// The factory calibration of one Clarivo cartridge: saves it, packs it for writing back and scores
/// the cartridge against it. It lives for one such job, on that job's thread. To detect and save:
///
///     SCSILibClarivoCalibration calibration;
///     calibration.packUpPropertiesFromRawCData(unpackClarivoBlocks(report));
///     calibration.writeToJSONWithSerialNumber(volumeSerialNumber);
class SCSILibClarivoCalibration {
public:
    /// Absent where the record lacks a field, or holds too few numbers in it.
    using Bytes = std::optional<QByteArray>;

    SCSILibClarivoCalibration();

    const clarivoData& cvData() const { return m_cvData; }
    QString cartridgeID() const;
    void packUpPropertiesFromRawCData(const ClarivoBuffers& buffers);
    static QVariantList packArrayWithFloats(std::span<const float> values);

    /// Always a file directly in the calibration folder, whatever the name holds.
    static QString jsonCalibrationFilePathForFilename(const QString& name);
    /// Logs its outcome. The file stays as it was after a failure, and when it has a block that
    /// this record lacks.
    void writeToJSONWithSerialNumber(const QString& serialNumber) const;
    Result<void> readFromJSONWithSerialNumber(const QString& serialNumber);

    /// The four blocks by attribute identifier, or an error if the record is incomplete.
    Result<std::map<int, QByteArray>> dictionaryByPackingCalibrationDataToBinaryBlocks() const;
    Bytes data1FromPackedCVCalibrationData() const;
    Bytes data2FromPackedCVCalibrationData() const;
    Bytes data3FromPackedCVCalibrationData() const;
    Bytes data4FromPackedCVCalibrationData() const;

    double averageValueOfFieldWithKey(const QString& key, int offset, int size) const;
    /// Fails if the record lacks the factory's error rates, without which a score means nothing.
    Result<void> performCalibrationMath(const ClarivoCounters& counters);
    const ClarivoQualities& qualities() const { return m_qualities; }
    double rawScore() const;
    QString score() const;

    const QVariantList& cvHistory() const { return m_cvHistory; }
    QVariantMap makeHistoryRecord() const;
    void appendToHistory();
    void readFromJSONHistory(const QString& name);
    void writeToJSONHistory(const QString& name) const;

private:
    static tl::unexpected<Error> incompleteCalibration();
    static Bytes packBlock(std::initializer_list<Bytes> fields);
    QVariantList numbers(const QString& key) const;
    Bytes packText(const QString& key, int length) const;
    Bytes packFloats(const QString& key, int count, int offset = 0) const;

    clarivoData m_cvData;
    ClarivoQualities m_qualities;
    QVariantList m_cvHistory;
    QString m_transferType = "Archive";
    double m_transferDuration = 123.0;
    quint64 m_transferSizeInBytes = 987654321;
};

} // namespace orvane
