#include "engine/QVLOperationController.h"

#include "platform/Queues.h"

#include <algorithm>

namespace orvane {

QVLOperationController::QVLOperationController(QVLTransferType type)
    : m_type(type)
{}

QVLOperationController::~QVLOperationController()
{
    abandonOperations();
}

void QVLOperationController::addOperation(Operation operation)
{
    m_allOperations.push_back(std::move(operation));
    emit operationsChanged();
}

void QVLOperationController::removeOperation(const Operation& operation)
{
    if (std::erase(m_allOperations, Operation(operation)) > 0)
        emit operationsChanged();
}

void QVLOperationController::replaceOperation(const Operation& old, Operation replacement)
{
    if (isExecuting(old))
        old->cancel();
    const auto place = std::ranges::find(m_allOperations, old);
    if (place == m_allOperations.end())
        return;
    *place = replacement;
    m_waiting.push_back(std::move(replacement));
    emit operationsChanged();
    startWaitingOperations();
}

void QVLOperationController::startAllOperations()
{
    for (const auto& operation : m_allOperations) {
        if (operation->isFresh() && !isQueued(operation))
            m_waiting.push_back(operation);
    }
    startWaitingOperations();
}

void QVLOperationController::cancelAllOperations()
{
    for (const auto& operation : m_waiting)
        operation->cancel();
    for (const auto& run : m_running)
        run.operation->cancel();
}

void QVLOperationController::cancelOperationsWithPath(const std::string& path)
{
    for (const auto& operation : m_allOperations) {
        if (operation->transferInfo().hasRootAtOrBelow(path))
            operation->cancel();
    }
}

void QVLOperationController::setMaxConcurrentOperationCount(std::size_t count)
{
    m_maxConcurrentOperationCount = count;
    startWaitingOperations();
}

void QVLOperationController::abandonOperations()
{
    cancelAllOperations();
    m_waiting.clear();
    m_running.clear();
    m_allOperations.clear();
}

bool QVLOperationController::isQueued(const Operation& operation) const
{
    return isExecuting(operation) || std::ranges::count(m_waiting, operation) > 0;
}

bool QVLOperationController::isExecuting(const Operation& operation) const
{
    return std::ranges::count(m_running, operation, &Run::operation) > 0;
}

void QVLOperationController::startWaitingOperations()
{
    while (!m_waiting.empty() && m_running.size() < m_maxConcurrentOperationCount) {
        Run& run = m_running.emplace_back(Run{.operation = std::move(m_waiting.front())});
        m_waiting.pop_front();

        QVLOperation* operation = run.operation.get();
        if (operation->executionBlock)
            operation->executionBlock();
        const auto finished = bindToMain(this, [this, operation] { finish(operation); });
        run.thread = std::jthread([operation, finished] {
            operation->run();
            finished();
        });
    }
}

/// An operation leaves the queue and its completion block queues the next in one turn of the event
/// loop, so no cancel can fall between the two.
void QVLOperationController::finish(const QVLOperation* finished)
{
    const auto run = std::ranges::find(m_running, finished,
                                       [](const Run& each) { return each.operation.get(); });
    if (run == m_running.end())
        return;
    const Operation operation = run->operation;
    m_running.erase(run);
    startWaitingOperations();
    if (operation->completionBlock)
        operation->completionBlock();
}

} // namespace orvane
