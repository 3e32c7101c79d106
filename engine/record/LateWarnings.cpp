#include "engine/record/LateWarnings.h"

#include "engine/record/QVITransferInfo.h"

namespace orvane {

LateWarnings::LateWarnings(QVITransferInfo& record)
    : m_record(&record)
{}

void LateWarnings::turnSuccessIntoWarnings(const Error& error)
{
    Show show;
    Outcome outcome;
    {
        const std::scoped_lock lock(m_mutex);
        if (m_record) {
            m_record->turnSuccessIntoWarnings(error);
        } else {
            const Outcome before = std::exchange(
                m_outcome, QVITransferInfo::withWarning(m_outcome.state, m_outcome.reason, error));
            if (m_outcome == before)
                return;
            show = m_show;
            outcome = m_outcome;
        }
        amendLocked();
    }
    if (show)
        show(outcome);
}

void LateWarnings::logWritten(const Outcome& written, Amend amend)
{
    const std::scoped_lock lock(m_mutex);
    m_written = written;
    m_amend = std::move(amend);
    // A warning that came while the log was being written.
    amendLocked();
}

void LateWarnings::holdUntilEnd(std::shared_ptr<const void> hold)
{
    const std::scoped_lock lock(m_mutex);
    if (m_record)
        m_holds.push_back(std::move(hold));
}

void LateWarnings::end(Show show)
{
    std::vector<std::shared_ptr<const void>> holds;
    const std::scoped_lock lock(m_mutex);
    if (!m_record)
        return;
    m_outcome = {m_record->transferState(), m_record->stateDescription()};
    m_record = nullptr;
    m_show = std::move(show);
    holds.swap(m_holds); // let go of once the lock is
}

void LateWarnings::amendLocked()
{
    if (!m_written || !m_amend)
        return;
    const Outcome now =
        m_record ? Outcome{m_record->transferState(), m_record->stateDescription()} : m_outcome;
    if (now != *m_written && m_amend(*m_written, now))
        m_written = now;
}

} // namespace orvane
