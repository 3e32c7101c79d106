#include "benchmarks/transfer/MeasuredArchive.h"

#include "benchmarks/support/Scorecard.h"

#include "platform/ChildProcess.h"
#include "platform/FileDescriptor.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/Queues.h"
#include "platform/UserDefaults.h"
#include "simulator/model/Refusal.h"
#include "simulator/model/Volume.h"
#include "simulator/model/VolumeFiles.h"
#include "tests/support/Testing.h"
#include "tests/support/transfers/TransferRig.h"

#include <QEventLoop>
#include <QTimer>

#include <fmt/core.h>
#include <fmt/ranges.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <malloc.h>
#include <sstream>
#include <unistd.h>

namespace orvane::bench {

namespace {

/// Each tape's, so that a filled volume fits any of them.
constexpr const char* kVolumeName = "Bench";

QString tapeNumber(int number)
{
    return QString("SIM%1L8").arg(number, 3, 10, QChar('0'));
}

/// Runs the event loop, as the program's own thread does, until `done`: work that other threads
/// hand to this one is taken up as it comes, which polling between naps would delay.
void runEventLoopUntil(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(1);
    if (!done())
        loop.exec();
    // What was let go of meanwhile goes now, as it would in the program's own loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// Writes out what the disk of the temporary folders holds in memory: the tapes, catalogues and
/// versions of the rounds before, and the removal of them. The system would write them out at a
/// moment of its own, and a flush of a million entries in the middle of an archive holds up its
/// writes and its reads for up to a second and a half, which that archive did not cause.
void writeOutTheDisk()
{
    const auto folder = sim::checked(FileDescriptor::open(
        std::filesystem::temp_directory_path().string(), O_RDONLY | O_DIRECTORY));
    if (::syncfs(folder.get()) != 0)
        throw std::runtime_error("The disk of the temporary folders could not be written out");
}

double residentBytes(std::string_view key)
{
    const std::string status = readFile("/proc/self/status").value_or("");
    return std::stod(status.substr(status.find(key) + key.size())) * 1024;
}

/// Makes the high-water mark of the resident size, VmHWM, the size now.
void resetPeakResidentSize()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    if (!clear)
        throw std::runtime_error("The peak resident size could not be reset");
}

} // namespace

FilledVolume::FilledVolume(std::size_t items)
    : m_items(items)
{
    constexpr std::size_t perFolder = 1000;
    sim::Volume::format(m_folder.path(), kVolumeName);
    sim::Volume volume(m_folder.path());
    for (std::size_t number = 0; number < items; ++number)
        sim::addFile(volume,
                     fmt::format("earlier/roll {:04}/shot {:07}.mov", number / perFolder, number),
                     {});
    volume.writeIndex();
}

void fillTape(test::SimulatedLibrary& library, const QString& barcode, const FilledVolume& volume)
{
    library.copyVolume(barcode, volume.path());
}

ArchiveFigures measureArchive(const ArchiveRequest& request)
{
    writeOutTheDisk();
    const auto run = runProcess(
        {request.program.empty() ? QCoreApplication::applicationFilePath().toStdString()
                                 : request.program,
         {kArchiveOption.toStdString(), request.folder, request.checksum,
          std::to_string(request.bytesPerSecond), std::to_string(request.repeats),
          request.timesWholeTape ? "whole" : "part",
          request.onTape ? std::to_string(request.onTape->items()) : "0",
          request.onTape ? request.onTape->path() : "", request.afterAPause ? "pause" : "at once",
          request.thenFolder, request.retrieves ? "retrieve" : "archive"}});
    ArchiveFigures figures;
    std::istringstream output(run ? run->standardOutput : "");
    output >> figures.totalSeconds >> figures.copySeconds >> figures.verifySeconds
        >> figures.reindexSeconds >> figures.peakBytes >> figures.wholeTapeSeconds
        >> figures.openSeconds >> figures.bytesPerItemOnTape >> figures.peakBytesPerItemOnTape;
    for (double bytes = 0; output >> bytes;)
        figures.residentBytes.push_back(bytes);
    output.clear();
    std::getline(output >> std::ws, figures.stages);
    if (figures.residentBytes.size() != static_cast<std::size_t>(request.repeats))
        throw std::runtime_error("The archive failed: "
                                 + (run ? run->standardOutput + run->standardError
                                        : run.error().toString().toStdString()));
    return figures;
}

namespace {

using Steady = std::chrono::steady_clock;

/// The step's name, where the row gives several the same words.
std::string stageName(QVLTransferState state)
{
    switch (state) {
    case QVLTransferState::Unmounting: return "Unmounting";
    case QVLTransferState::Unloading: return "Unloading";
    default: return QVLStringFromTransferState(state).toStdString();
    }
}

/// Whether the transfer succeeded; it prints why not. The rig keeps the log's text, which the
/// program itself does not, so it goes.
bool endedWell(test::WatchedTransfer& transfer)
{
    if (transfer.state != QVLTransferState::Success) {
        fmt::print("{} {}\n{}\n", QVLStringFromTransferState(transfer.state).toStdString(),
                   transfer.detail.toStdString(), transfer.log.left(4000).toStdString());
        return false;
    }
    transfer.log = QString();
    return true;
}

/// Times an archive that was queued onto the tape in the drive, from `start` to its end, or, when
/// it was queued behind `before`, from the end of that, which becomes `start`. False when either
/// did not succeed.
bool timeArchive(test::TransferRig& rig, test::WatchedTransfer& transfer,
                 const test::WatchedTransfer* before, Steady::time_point& start,
                 const QString& barcode, ArchiveFigures& figures)
{
    using enum QVLTransferState;
    std::map<QVLTransferState, Steady::time_point> entered;
    std::vector<QVLTransferState> order;
    std::vector<std::pair<QVLTransferState, Steady::time_point>> changes;
    QObject::connect(transfer.controller.get(), &QVLTransferController::stateChanged,
                     [&](QVLTransferState state) {
                         entered.try_emplace(state, Steady::now());
                         order.push_back(state);
                         changes.emplace_back(state, Steady::now());
                         figures.peakBytes = residentBytes("VmHWM:");
                     });
    if (before) {
        runEventLoopUntil([&] { return before->controller->isFinished(); });
        if (before->state != Success)
            return false;
        start = Steady::now();
    }
    runEventLoopUntil([&] { return transfer.controller->isFinished(); });
    const auto end = Steady::now();
    // The size is taken as the next archive would find it, once what the last one left to other
    // threads is done.
    if (!endedWell(transfer))
        return false;
    const auto seconds = [](Steady::time_point from, Steady::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    };
    const auto after = [&](QVLTransferState state) {
        const auto next = std::ranges::find_if(
            order, [&](QVLTransferState later) { return entered.at(later) > entered.at(state); });
        return next == order.end() ? end : entered.at(*next);
    };
    // The drive writes out of its buffer after the last write was answered, and verification
    // reads nothing until it has: the copy ends on the tape, not at the last answer.
    const Steady::time_point writtenOut{std::chrono::duration_cast<Steady::duration>(
        std::chrono::nanoseconds(rig.library().cartridge(barcode).writtenOutAt))};
    const auto copied = std::max(entered.at(Verifying), writtenOut);
    figures.totalSeconds = seconds(start, end);
    figures.copySeconds = seconds(entered.at(Preparing), copied);
    figures.verifySeconds = seconds(copied, after(Verifying));
    figures.reindexSeconds = seconds(entered.at(UpdateTapeCatalog), after(UpdateTapeCatalog));
    std::vector<std::string> stages;
    for (const auto& [state, at] : changes) {
        if (at >= start)
            stages.push_back(fmt::format("{} {:.3f}", stageName(state), seconds(start, at)));
    }
    stages.push_back(fmt::format("ended {:.3f}", figures.totalSeconds));
    figures.stages = fmt::format("{}", fmt::join(stages, ", "));
    return true;
}

/// Retrieves the whole tape into an empty folder, and times it from the request to its end, its log
/// and hash list written. False when it did not succeed.
bool timeRetrieve(test::TransferRig& rig, const QString& barcode, ArchiveFigures& figures)
{
    using enum QVLTransferState;
    const test::TemporaryFolder destination;
    // The archive put the tape away; a user mounts it and picks what to retrieve.
    rig.changeTape(barcode);
    waitForBackgroundWork();
    writeOutTheDisk();
    std::map<QVLTransferState, Steady::time_point> entered;
    const auto start = Steady::now();
    auto& transfer = rig.queueRetrieve({}, destination.path());
    QObject::connect(transfer.controller.get(), &QVLTransferController::stateChanged,
                     [&](QVLTransferState state) {
                         entered.try_emplace(state, Steady::now());
                         figures.peakBytes = residentBytes("VmHWM:");
                     });
    runEventLoopUntil([&] { return transfer.controller->isFinished(); });
    const auto end = Steady::now();
    if (!endedWell(transfer) || !entered.contains(Verifying))
        return false;
    const auto seconds = [](Steady::time_point from, Steady::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    };
    // The verification lasts until the next step begins.
    auto verified = end;
    for (const auto& [state, at] : entered) {
        if (at > entered.at(Verifying))
            verified = std::min(verified, at);
    }
    figures.totalSeconds = seconds(start, end);
    figures.copySeconds = seconds(entered.at(Preparing), entered.at(Verifying));
    figures.verifySeconds = seconds(entered.at(Verifying), verified);
    figures.reindexSeconds = 0;
    return true;
}

} // namespace

int runMeasuredArchive(const QStringList& arguments)
{
    limitFreeMemoryHeld(); // As the program does at its start.
    UserDefaults::standard().setValue("ChecksumType", arguments.at(1));
    const int repeats = std::max(1, arguments.at(3).toInt());
    const bool timesWholeTape = arguments.at(4) == "whole";
    const auto itemsOnTape = arguments.at(5).toULongLong();
    const std::string filledVolume = arguments.at(6).toStdString();
    const bool afterAPause = arguments.at(7) == "pause";

    sim::LibraryDescription description{.drives = {{}}};
    for (int number = 0; number < repeats; ++number)
        description.cartridges.push_back(
            {.barcode = tapeNumber(number), .place = sim::onShelf(), .volumeName = kVolumeName});
    test::TransferRig rig(description);

    ArchiveFigures figures;
    for (int number = 0; number < repeats; ++number) {
        const QString barcode = tapeNumber(number);
        if (itemsOnTape > 0)
            rig.library().copyVolume(barcode, filledVolume);
        ::malloc_trim(0); // What filling the tape took is not the tree's.
        const double before = residentBytes("VmRSS:");
        if (itemsOnTape > 0)
            resetPeakResidentSize();
        figures.openSeconds = secondsFor([&] { rig.changeTape(barcode); });
        const double peak = residentBytes("VmHWM:");
        ::malloc_trim(0); // As the program does once the tape is catalogued.
        const auto perItem = [&](double bytes) {
            return itemsOnTape > 0 ? (bytes - before) / static_cast<double>(itemsOnTape) : 0;
        };
        figures.bytesPerItemOnTape = perItem(residentBytes("VmRSS:"));
        figures.peakBytesPerItemOnTape = perItem(peak);
        Clock::setRate(1);
        rig.library().setSpeedLimit(barcode, arguments.at(2).toLongLong());
        if (timesWholeTape) {
            Result<void> walked;
            figures.wholeTapeSeconds = secondsFor([&] {
                auto walking = std::async(std::launch::async, [&] {
                    walked = rig.manager().synchronousIndexAndCatalogDrive(rig.drive());
                });
                runEventLoopUntil([&] {
                    return walking.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                });
                walking.get();
            });
            if (!walked)
                throw std::runtime_error("The whole tape could not be indexed");
        }

        if (afterAPause) {
            waitForBackgroundWork();
            // The opening's catalogue and its version, written out as they are while a tape
            // stands open a while.
            writeOutTheDisk();
        }
        auto start = Steady::now();
        auto* transfer = &rig.queueArchive({arguments.at(0).toStdString()});
        const test::WatchedTransfer* ahead = nullptr;
        // Queued behind the first, it begins once that has ended, on the tape it leaves mounted.
        if (const std::string then = arguments.value(8).toStdString(); !then.empty()) {
            ahead = transfer;
            transfer = &rig.queueArchive({then});
        }
        if (!timeArchive(rig, *transfer, ahead, start, barcode, figures))
            return 1;
        if (arguments.value(9) == "retrieve" && !timeRetrieve(rig, barcode, figures))
            return 1;
        waitForBackgroundWork();
        figures.stages += fmt::format(", background work ended {:.3f}",
                                      std::chrono::duration<double>(Steady::now() - start).count());
        figures.residentBytes.push_back(residentBytes("VmRSS:"));
    }
    fmt::print("{} {} {} {} {} {} {} {} {} {}\n", figures.totalSeconds, figures.copySeconds,
               figures.verifySeconds, figures.reindexSeconds, figures.peakBytes,
               figures.wholeTapeSeconds, figures.openSeconds, figures.bytesPerItemOnTape,
               figures.peakBytesPerItemOnTape, fmt::join(figures.residentBytes, " "));
    fmt::print("{}\n", figures.stages);
    std::fflush(stdout);
    return 0;
}

} // namespace orvane::bench
