#include "engine/QVLTransferArrayController.h"

#include "platform/Queues.h"
#include "tapekit/drives/QVTLTODrive.h"

#include <algorithm>

namespace orvane {

QVLTransferArrayController::QVLTransferArrayController(QVLTransferType type,
                                                       QVTLTODriveManager& driveManager)
    : m_type(type)
    , m_driveManager(driveManager)
{
    ContentSegments::createContentSegmentBinariesDirectory();
}

QVLTransferArrayController::~QVLTransferArrayController()
{
    // Not under the lock: a step that is waited for here may still ask for the count.
    std::vector<Controller> controllers;
    {
        const std::scoped_lock lock(m_mutex);
        controllers.swap(m_transferControllers);
    }
    controllers.clear();
    m_removedControllers.clear();
    ContentSegments::tearDownContentSegmentBinariesDirectory();
}

QVLTransferArrayController::Controller
QVLTransferArrayController::transferControllerAtIndex(std::size_t index) const
{
    return index < m_transferControllers.size() ? m_transferControllers[index] : nullptr;
}

bool QVLTransferArrayController::isActive() const
{
    return std::ranges::any_of(m_transferControllers, &QVLTransferController::isRunning);
}

std::size_t QVLTransferArrayController::unfinishedTransfersCount() const
{
    const std::scoped_lock lock(m_mutex);
    return std::ranges::count_if(m_transferControllers,
                                 std::not_fn(&QVLTransferController::isFinished));
}

QVLTransferArrayController::Controller
QVLTransferArrayController::transferControllerWithSourceFolder(
    const std::shared_ptr<QVLFolder>& sourceFolder,
    const std::shared_ptr<QVLFolder>& destinationFolder,
    QVLTransferController::SpanningBlock spanningBlock)
{
    QVLTransferController::Callbacks callbacks{
        .activity =
            [self = QPointer(this)](bool isActive) {
                if (self)
                    emit self->transferActivityChanged(isActive);
            },
        .spanning = std::move(spanningBlock),
    };
    return std::make_shared<QVLTransferController>(m_type, m_driveManager, sourceFolder,
                                                   destinationFolder, std::move(callbacks));
}

void QVLTransferArrayController::addTransferController(Controller controller)
{
    connect(controller.get(), &QVLTransferController::finished, this,
            &QVLTransferArrayController::start);
    if (std::ranges::count(m_reservedDrives, controller->drive()) == 0)
        m_reservedDrives.push_back(controller->drive());
    {
        const std::scoped_lock lock(m_mutex);
        m_transferControllers.push_back(std::move(controller));
    }
    const int row = static_cast<int>(m_transferControllers.size()) - 1;
    emit transferControllersChanged();
    emit updatedContent({row});
}

void QVLTransferArrayController::removeTransferController(const QVLTransferController* controller)
{
    const auto place = std::ranges::find(m_transferControllers, controller, &Controller::get);
    if (place == m_transferControllers.end())
        return;
    const auto row = static_cast<int>(place - m_transferControllers.begin());
    const Controller removed = unlist(row);
    emit transferControllersChanged();
    emit removedContent({row});
    if (removed->isQueued())
        removed->cancel();
    start();
}

void QVLTransferArrayController::startAnyNewOperationsAndUpdateExistingOperationsAndDrives()
{
    bindToMain(this, [this] { schedule(); })();
}

void QVLTransferArrayController::cancel()
{
    QList<int> rows;
    while (!m_transferControllers.empty()) {
        rows << static_cast<int>(rows.size());
        unlist(0)->cancel();
    }
    emit transferControllersChanged();
    emit updatedContent(rows);
    start();
}

void QVLTransferArrayController::cancelTransferWithPath(const std::string& path)
{
    for (const auto& controller : std::vector(m_transferControllers))
        controller->cancelTransferWithPath(path);
}

QVLTransferArrayController::Controller QVLTransferArrayController::unlist(int row)
{
    const std::scoped_lock lock(m_mutex);
    m_removedControllers.push_back(m_transferControllers[row]);
    m_transferControllers.erase(m_transferControllers.begin() + row);
    return m_removedControllers.back();
}

void QVLTransferArrayController::schedule()
{
    std::erase_if(m_removedControllers, std::mem_fn(&QVLTransferController::isFinished));
    for (const auto& drive : std::vector(m_reservedDrives))
        scheduleDrive(drive);
}

void QVLTransferArrayController::scheduleDrive(const QVTLTODrivePtr& drive)
{
    const auto unfinished = unfinishedControllersOf(*drive);
    if (unfinished.empty()) {
        std::erase(m_reservedDrives, drive);
        if (drive->driveTransferType() == driveTransferTypeFor(m_type))
            drive->setDriveTransferType(0);
        return;
    }

    const auto running = std::ranges::find_if(unfinished, &QVLTransferController::isRunning);
    const Controller& current = running == unfinished.end() ? unfinished.front() : *running;
    current->transferInfo()->setMoreTransfersAreQueued(unfinished.size() > 1);
    current->start();
}

std::vector<QVLTransferArrayController::Controller>
QVLTransferArrayController::unfinishedControllersOf(const QVTLTODrive& drive) const
{
    const auto waitsForDrive = [&](const Controller& controller) {
        return !controller->isFinished() && controller->driveUID() == drive.scsiUID();
    };
    std::vector<Controller> controllers;
    std::ranges::copy_if(m_removedControllers, std::back_inserter(controllers), waitsForDrive);
    std::ranges::copy_if(m_transferControllers, std::back_inserter(controllers), waitsForDrive);
    return controllers;
}

} // namespace orvane
