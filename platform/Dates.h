#pragma once

#include <QDateTime>

namespace orvane {

/// The same wall-clock reading `years` later, read as UTC. A missing 29 February is 1 March.
inline QDateTime dateByAddingYears(unsigned years,
                                   const QDateTime& now = QDateTime::currentDateTime())
{
    const QDate today = now.date();
    const QDate month(today.year() + static_cast<int>(years), today.month(), 1);
    return {month.addDays(today.day() - 1), now.time().addMSecs(-now.time().msec()), Qt::UTC};
}

} // namespace orvane
