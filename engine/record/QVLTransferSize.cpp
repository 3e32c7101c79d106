#include "engine/record/QVLTransferSize.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

constexpr double kLowestRoundedPercentage = 1.6;

} // namespace

template <typename Change>
void QVLTransferSize::changePart(Change change)
{
    const std::scoped_lock lock(m_mutex);
    if (!m_parts.empty())
        change(m_parts.back());
}

template <typename Counter>
std::uint64_t QVLTransferSize::sumOfPartsLocked(Counter counter) const
{
    std::uint64_t sum = 0;
    for (const auto& part : m_parts)
        sum += std::invoke(counter, part);
    return sum;
}

const QVLSpanningPart& QVLTransferSize::partLocked() const
{
    static const QVLSpanningPart kNoPart;
    return m_parts.empty() ? kNoPart : m_parts.back();
}

void QVLTransferSize::addSkipped(std::uint64_t items, std::uint64_t bytes)
{
    const std::scoped_lock lock(m_mutex);
    m_totalSkippedItemCount += items;
    m_totalSkippedByteCount += bytes;
}

void QVLTransferSize::setSpanning(bool isSpanning)
{
    const std::scoped_lock lock(m_mutex);
    m_isSpanning = isSpanning;
    m_hasSpanned = m_hasSpanned || isSpanning;
}

void QVLTransferSize::initializeNextPart(const QVariantMap& info, const std::string& rootPath,
                                         const std::string& relativePath)
{
    const std::scoped_lock lock(m_mutex);
    m_relativePath = relativePath;
    m_parts.push_back({.info = info, .path = rootPath});
}

std::size_t QVLTransferSize::partNumber() const
{
    const std::scoped_lock lock(m_mutex);
    return m_parts.size();
}

QVLSpanningPart QVLTransferSize::part() const
{
    const std::scoped_lock lock(m_mutex);
    return partLocked();
}

void QVLTransferSize::updateItemsToProcess(std::uint64_t items)
{
    changePart([&](QVLSpanningPart& part) { part.itemsToProcess = items; });
}

void QVLTransferSize::updateBytesToCopy(std::uint64_t bytes)
{
    changePart([&](QVLSpanningPart& part) { part.bytesToCopy = bytes; });
}

void QVLTransferSize::updateDuplicateItems(std::uint64_t items, std::uint64_t bytes)
{
    changePart([&](QVLSpanningPart& part) {
        part.duplicateItems = items;
        part.duplicateBytes = bytes;
    });
}

void QVLTransferSize::incrementItemCountWithBytesCopied(std::uint64_t bytes)
{
    changePart([&](QVLSpanningPart& part) {
        ++part.itemsCopied;
        part.bytesCopied += bytes;
    });
}

void QVLTransferSize::withdrawCopiedItems(std::uint64_t items, std::uint64_t bytes)
{
    changePart([&](QVLSpanningPart& part) {
        part.itemsCopied -= std::min(part.itemsCopied, items);
        part.bytesCopied -= std::min(part.bytesCopied, bytes);
    });
}

void QVLTransferSize::settlePart(std::uint64_t itemsFailed, bool leavesItemsBehind)
{
    changePart([&](QVLSpanningPart& part) {
        part.itemsFailed = itemsFailed;
        part.leavesItemsBehind = leavesItemsBehind;
    });
}

std::uint64_t QVLTransferSize::processedByteCountInTransfer() const
{
    const std::scoped_lock lock(m_mutex);
    return sumOfPartsLocked(&QVLSpanningPart::processedBytes);
}

std::uint64_t QVLTransferSize::processedItemCountInTransfer() const
{
    const std::scoped_lock lock(m_mutex);
    return sumOfPartsLocked(&QVLSpanningPart::processedItems);
}

std::uint64_t QVLTransferSize::failedItemCountInPreviousParts() const
{
    const std::scoped_lock lock(m_mutex);
    return sumOfPartsLocked(&QVLSpanningPart::itemsFailed) - partLocked().itemsFailed;
}

std::uint64_t QVLTransferSize::itemsProcessedInPreviousParts() const
{
    const std::scoped_lock lock(m_mutex);
    return sumOfPartsLocked(&QVLSpanningPart::processedItems) - partLocked().processedItems();
}

bool QVLTransferSize::isIncompleteTransfer() const
{
    const std::scoped_lock lock(m_mutex);
    if (const auto settled = partLocked().leavesItemsBehind)
        return *settled;
    return sumOfPartsLocked(&QVLSpanningPart::processedBytes) < m_bytesOnSource
           && sumOfPartsLocked(&QVLSpanningPart::processedItems) + m_totalSkippedItemCount
                  < m_itemsOnSource;
}

std::uint64_t QVLTransferSize::completedProgressPercentageInTransfer() const
{
    const std::scoped_lock lock(m_mutex);
    if (m_bytesOnSource == kUnknownSize)
        return kUnknownSize;
    const auto done = sumOfPartsLocked(&QVLSpanningPart::processedBytes) + m_totalSkippedByteCount;
    if (done >= m_bytesOnSource)
        return 100;

    const double percentage =
        static_cast<double>(done) / static_cast<double>(m_bytesOnSource) * 100;
    if (percentage < kLowestRoundedPercentage)
        return 1;
    return std::min(std::llround(percentage), 99LL);
}

QList<QVariantMap> QVLTransferSize::spanningInfos() const
{
    const std::scoped_lock lock(m_mutex);
    QList<QVariantMap> infos;
    for (const auto& part : m_parts) {
        if (part.isEmpty())
            continue;
        QVariantMap& info = infos.emplace_back(part.info);
        info.insert(kSpanningInfoBytesCopiedKey, quint64{part.bytesCopied});
        info.insert(kSpanningInfoItemsCopiedKey, quint64{part.itemsCopied});
    }
    return infos;
}

QString QVLTransferSize::description() const
{
    return QString("QVLTransferSize (%1 items, %2 bytes)")
        .arg(itemsOnSource())
        .arg(static_cast<qint64>(bytesOnSource()));
}

} // namespace orvane
