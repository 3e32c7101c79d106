#pragma once

#include <QString>

#include <deque>
#include <numeric>

namespace orvane {

/// The average of the last few values. For one thread at a time.
class QVIMovingAverageDouble {
public:
    explicit QVIMovingAverageDouble(std::size_t size)
        : m_size(size)
    {}

    void appendValue(double value)
    {
        m_values.push_back(value);
        if (m_values.size() > m_size)
            m_values.pop_front();
    }

    /// 0 before the first value.
    double averageValue() const
    {
        if (m_values.empty())
            return 0;
        return std::reduce(m_values.begin(), m_values.end()) / static_cast<double>(m_values.size());
    }

    QString description() const
    {
        return QString::asprintf("QVIMovingAverageDouble: %f", averageValue());
    }

private:
    std::size_t m_size;
    std::deque<double> m_values;
};

} // namespace orvane
