#pragma once

#include <cstddef>
#include <iterator>
#include <span>
#include <vector>

namespace orvane {

class QVIFileItem;

/// A view of a node's children as pointers to their class. It costs nothing to make, and is valid
/// until a child is added to or removed from that node.
template <typename Item>
class FileItemList {
public:
    using Items = std::span<QVIFileItem* const>;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Item*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Item*;

        Iterator() = default;
        explicit Iterator(QVIFileItem* const* position)
            : m_position(position)
        {}

        Item* operator*() const { return static_cast<Item*>(*m_position); }
        Iterator& operator++()
        {
            ++m_position;
            return *this;
        }
        Iterator operator++(int) { return Iterator(m_position++); }
        bool operator==(const Iterator&) const = default;

    private:
        QVIFileItem* const* m_position = nullptr;
    };

    FileItemList() = default;
    explicit FileItemList(Items items)
        : m_items(items)
    {}

    Iterator begin() const { return Iterator(m_items.data()); }
    Iterator end() const { return Iterator(m_items.data() + m_items.size()); }
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    Item* operator[](std::size_t index) const { return static_cast<Item*>(m_items[index]); }

    std::vector<Item*> toVector() const { return {begin(), end()}; }

    /// The same nodes as another class that all of them have.
    template <typename Other>
    FileItemList<Other> as() const
    {
        return FileItemList<Other>(m_items);
    }

private:
    Items m_items;
};

} // namespace orvane
