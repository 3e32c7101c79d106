#pragma once

#include "engine/steps/QVLOperation.h"

#include <QObject>

#include <deque>
#include <list>
#include <thread>

namespace orvane {

/// A list of operations, and the queue that runs them on threads of their own. It lives on the main
/// thread, where it also calls their execution and completion blocks.
class QVLOperationController : public QObject {
    Q_OBJECT

public:
    using Operation = std::shared_ptr<QVLOperation>;

    explicit QVLOperationController(QVLTransferType type);
    ~QVLOperationController() override;

    QVLTransferType type() const { return m_type; }
    const std::vector<Operation>& operations() const { return m_allOperations; }
    /// Whether the queue holds an operation.
    bool isActive() const { return !m_running.empty() || !m_waiting.empty(); }

    /// Lists the operation without queueing it.
    void addOperation(Operation operation);
    void removeOperation(const Operation& operation);
    /// Cancels the old operation if it is running. If it is listed, the new one takes its place and
    /// is queued.
    void replaceOperation(const Operation& old, Operation replacement);

    /// Queues the listed operations that are fresh.
    void startAllOperations();
    /// Cancels those that the queue holds.
    void cancelAllOperations();
    /// Cancels the listed operations whose source or destination root contains the text.
    void cancelOperationsWithPath(const std::string& path);
    void setMaxConcurrentOperationCount(std::size_t count);

signals:
    void operationsChanged();

protected:
    /// Cancels what the queue holds and waits for it; no completion block is called. A subclass
    /// whose members the operations use calls this first thing in its destructor.
    void abandonOperations();

private:
    struct Run {
        Operation operation;
        std::jthread thread;
    };

    bool isQueued(const Operation& operation) const;
    bool isExecuting(const Operation& operation) const;
    void startWaitingOperations();
    void finish(const QVLOperation* operation);

    const QVLTransferType m_type;
    std::vector<Operation> m_allOperations;
    std::size_t m_maxConcurrentOperationCount = SIZE_MAX;
    std::deque<Operation> m_waiting;
    std::list<Run> m_running;
};

} // namespace orvane
