#pragma once

#include <QString>

namespace orvane {

/// A Clarivo cartridge keeps its factory calibration in consecutive attributes of its memory.
inline constexpr int kClarivoFirstAttribute = 0x1601;
inline constexpr int kClarivoBlockCount = 4;
inline constexpr int kClarivoBlockSize = 256;
/// How much of a block the cartridge holds; the rest reads as zeros.
inline constexpr int kClarivoStoredBlockSize = 240;

inline const QString kQVIClarivoOutputDirectoryName = QStringLiteral(".Clarivo");

// The calibration record, which is also the content of the calibration file.
inline const QString kClarivoCartridgeID = QStringLiteral("clarivoCartridgeID");
inline const QString kClarivoMediaMfgSN = QStringLiteral("clarivoMediaMfgSN");
inline const QString kClarivoCreationTime = QStringLiteral("clarivoCreationTime");
inline const QString kClarivoCartridgeType = QStringLiteral("clarivoCartridgeType");
inline const QString kClarivoDriveMfg = QStringLiteral("clarivoDriveMfg");
inline const QString kClarivoProductType = QStringLiteral("clarivoProductType");
inline const QString kClarivoMDS = QStringLiteral("clarivoMDS");
inline const QString kClarivoToken = QStringLiteral("clarivoToken");
inline const QString kClarivoFWriteFwdTime = QStringLiteral("clarivoFWriteFwdTime");
inline const QString kClarivoFWriteRevTime = QStringLiteral("clarivoFWriteRevTime");
inline const QString kClarivoWriteFwd = QStringLiteral("clarivoWriteFwd");
inline const QString kClarivoFWriteRevCal = QStringLiteral("clarivoFWriteRevCal");
inline const QString kClarivoReadRefFwd = QStringLiteral("clarivoReadRefFwd");
inline const QString kClarivoReadRefRev = QStringLiteral("clarivoReadRefRev");
inline const QString kClarivoReadFwdCal = QStringLiteral("clarivoReadFwdCal");
inline const QString kClarivoReadRevCal = QStringLiteral("clarivoReadRevCal");
inline const QString kClarivoWriteFwdCal = QStringLiteral("clarivoWriteFwdCal");
inline const QString kClarivoWriteRevCal = QStringLiteral("clarivoWriteRevCal");
inline const QString kClarivoReadRefFwdTime = QStringLiteral("clarivoReadRefFwdTime");
inline const QString kClarivoReadRefRevTime = QStringLiteral("clarivoReadRefRevTime");
inline const QString kClarivoRawHexDump1 = QStringLiteral("clarivoRawHexDump1");
inline const QString kClarivoRawHexDump2 = QStringLiteral("clarivoRawHexDump2");
inline const QString kClarivoRawHexDump3 = QStringLiteral("clarivoRawHexDump3");
inline const QString kClarivoRawHexDump4 = QStringLiteral("clarivoRawHexDump4");

// The result of an analysis: four qualities (qint64), the verdict (text) and the raw score
// (double).
inline const QString kORVClarivoCalibratedForwardWriteQuality =
    QStringLiteral("calibratedForwardWriteQuality");
inline const QString kORVClarivoCalibratedReverseWriteQuality =
    QStringLiteral("calibratedReverseWriteQuality");
inline const QString kORVClarivoCalibratedForwareReadQuality =
    QStringLiteral("calibratedForwareReadQuality");
inline const QString kORVClarivoCalibratedReverseReadQuality =
    QStringLiteral("calibratedReverseReadQuality");
inline const QString kORVClarivoScore = QStringLiteral("clarivoScore");
inline const QString kORVClarivoRawScore = QStringLiteral("clarivoRawScore");

} // namespace orvane
