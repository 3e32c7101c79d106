#pragma once

#include "engine/record/SpannedArchive.h"
#include "platform/Volumes.h"

#include <QList>
#include <QVariantMap>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

// What QVLTransferSize::spanningInfos() adds to a tape's information.
inline const QString kSpanningInfoBytesCopiedKey = QStringLiteral("bytesCopied");
inline const QString kSpanningInfoItemsCopiedKey = QStringLiteral("itemsCopied");

/// What went to one tape.
struct QVLSpanningPart {
    QVariantMap info; ///< The tape's, as from QVTLTODrive::tapeInfo().
    std::string path;
    std::uint64_t itemsToProcess = 0;
    std::uint64_t bytesToCopy = 0;
    std::uint64_t itemsCopied = 0;
    std::uint64_t bytesCopied = 0;
    std::uint64_t duplicateBytes = 0;
    std::uint64_t duplicateItems = 0;
    /// Items that failed for good, and whether others wait for a further tape. Both are known once
    /// a spanning transfer has settled this part.
    std::uint64_t itemsFailed = 0;
    std::optional<bool> leavesItemsBehind;

    std::uint64_t processedBytes() const { return bytesCopied + duplicateBytes; }
    std::uint64_t processedItems() const { return itemsCopied + duplicateItems; }
    bool isEmpty() const { return processedBytes() == 0; }
};

/// The totals of a transfer, in one part for each tape. The source folder owns it, so it lasts from
/// tape to tape. Any thread may use it.
class QVLTransferSize {
public:
    // The source

    /// kUnknownSize until it has been counted.
    std::uint64_t bytesOnSource() const { return get(m_bytesOnSource); }
    void setBytesOnSource(std::uint64_t bytes) { set(m_bytesOnSource, bytes); }
    std::uint64_t itemsOnSource() const { return get(m_itemsOnSource); }
    void setItemsOnSource(std::uint64_t items) { set(m_itemsOnSource, items); }
    std::uint64_t totalSkippedItemCount() const { return get(m_totalSkippedItemCount); }
    std::uint64_t totalSkippedByteCount() const { return get(m_totalSkippedByteCount); }
    void addSkipped(std::uint64_t items, std::uint64_t bytes);

    // Spanning

    bool isSpanning() const { return get(m_isSpanning); }
    void setSpanning(bool isSpanning);
    /// Whether the transfer has spanned tapes at all: what ends the spanning does not change it.
    bool hasSpanned() const { return get(m_hasSpanned); }
    QString spanningMediaPoolName() const { return get(m_spanningMediaPoolName); }
    void setSpanningMediaPoolName(const QString& name) { set(m_spanningMediaPoolName, name); }
    /// The current part's folder on its tape, in plain names; empty for the root.
    std::string relativePath() const { return get(m_relativePath); }
    void initializeNextPart(const QVariantMap& info, const std::string& rootPath,
                            const std::string& relativePath);
    /// The number of the current part, from 1; 0 before the first.
    std::size_t partNumber() const;
    /// Shared by the parts, which outlive this.
    const std::shared_ptr<SpannedArchive>& spannedArchive() const { return m_spannedArchive; }

    // The current part. Before the first one, it is empty and updates are lost.

    QVLSpanningPart part() const;
    void updateItemsToProcess(std::uint64_t items);
    void updateBytesToCopy(std::uint64_t bytes);
    void updateDuplicateItems(std::uint64_t items, std::uint64_t bytes);
    void incrementItemCountWithBytesCopied(std::uint64_t bytes);
    /// Takes back items that were counted as copied, but did not reach the tape after all.
    void withdrawCopiedItems(std::uint64_t items, std::uint64_t bytes);
    void settlePart(std::uint64_t itemsFailed, bool leavesItemsBehind);

    // All parts

    std::uint64_t processedByteCountInTransfer() const;
    std::uint64_t processedItemCountInTransfer() const;
    std::uint64_t failedItemCountInPreviousParts() const;
    std::uint64_t itemsProcessedInPreviousParts() const;
    /// Whether items wait for a further tape: judged by the counts until the part is settled.
    bool isIncompleteTransfer() const;
    /// From 1, and 100 only when every byte is accounted for; kUnknownSize without a total.
    std::uint64_t completedProgressPercentageInTransfer() const;
    /// The information of each tape that has received a byte, with what was copied to it.
    QList<QVariantMap> spanningInfos() const;
    QString description() const;

private:
    template <typename Value>
    Value get(const Value& member) const
    {
        const std::scoped_lock lock(m_mutex);
        return member;
    }

    template <typename Value>
    void set(Value& member, const Value& value)
    {
        const std::scoped_lock lock(m_mutex);
        member = value;
    }

    template <typename Change>
    void changePart(Change change);

    // These take the lock as held.
    template <typename Counter>
    std::uint64_t sumOfPartsLocked(Counter counter) const;
    const QVLSpanningPart& partLocked() const;

    mutable std::mutex m_mutex;
    bool m_isSpanning = false;
    bool m_hasSpanned = false;
    QString m_spanningMediaPoolName;
    std::string m_relativePath;
    std::uint64_t m_bytesOnSource = kUnknownSize;
    std::uint64_t m_itemsOnSource = 0;
    std::uint64_t m_totalSkippedItemCount = 0;
    std::uint64_t m_totalSkippedByteCount = 0;
    std::vector<QVLSpanningPart> m_parts;
    const std::shared_ptr<SpannedArchive> m_spannedArchive = std::make_shared<SpannedArchive>();
};

} // namespace orvane
