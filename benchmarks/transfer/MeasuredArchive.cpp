#include "benchmarks/transfer/MeasuredArchive.h"

#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/UserDefaults.h"
#include "tests/support/Testing.h"
#include "tests/support/transfers/TransferRig.h"

#include <fmt/core.h>

#include <sstream>

namespace orvane::bench {

namespace {

const QString kTape = "SIM001L8";

double peakResidentBytes()
{
    const std::string status = readFile("/proc/self/status").value_or("");
    const std::string_view key = "VmHWM:";
    return std::stod(status.substr(status.find(key) + key.size())) * 1024;
}

} // namespace

ArchiveFigures measureArchive(const std::string& folder, const std::string& checksum,
                              qint64 bytesPerSecond)
{
    const auto run = runProcess(
        {QCoreApplication::applicationFilePath().toStdString(),
         {kArchiveOption.toStdString(), folder, checksum, std::to_string(bytesPerSecond)}});
    ArchiveFigures figures;
    std::istringstream output(run ? run->standardOutput : "");
    output >> figures.totalSeconds >> figures.copySeconds >> figures.verifySeconds
        >> figures.peakBytes;
    if (!output)
        throw std::runtime_error("The archive failed: " + output.str());
    return figures;
}

int runMeasuredArchive(const QStringList& arguments)
{
    using enum QVLTransferState;
    UserDefaults::standard().setValue("ChecksumType", arguments.at(1));
    test::TransferRig rig(sim::LibraryDescription::singleDrive(
        {.barcode = kTape, .place = sim::inDrive(), .volumeName = "Bench"}));
    Clock::setRate(1);
    rig.library().setSpeedLimit(kTape, arguments.at(2).toLongLong());

    std::map<QVLTransferState, std::chrono::steady_clock::time_point> entered;
    double peakBytes = 0;
    const auto& transfer = rig.queueArchive({arguments.at(0).toStdString()});
    QObject::connect(transfer.controller.get(), &QVLTransferController::stateChanged,
                     [&](QVLTransferState state) {
                         entered[state] = std::chrono::steady_clock::now();
                         peakBytes = peakResidentBytes();
                     });
    QEventLoop loop;
    QObject::connect(transfer.controller.get(), &QVLTransferController::finished, &loop,
                     &QEventLoop::quit);
    loop.exec();

    if (transfer.state != Success) {
        fmt::print("{}\n", transfer.log.left(4000).toStdString());
        return 1;
    }
    const auto seconds = [&](QVLTransferState from, QVLTransferState to) {
        return std::chrono::duration<double>(entered.at(to) - entered.at(from)).count();
    };
    fmt::print("{} {} {} {}\n", seconds(ReadingDisk, UpdateTapeCatalog),
               seconds(Preparing, Verifying), seconds(Verifying, UpdateTapeCatalog), peakBytes);
    return 0;
}

} // namespace orvane::bench
