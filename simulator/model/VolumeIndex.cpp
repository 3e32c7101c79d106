#include "simulator/model/VolumeIndex.h"

#include "simulator/model/Refusal.h"

#include <QDataStream>
#include <QIODevice>

namespace orvane::sim {

namespace {

void putText(QDataStream& stream, const std::string& text)
{
    stream.writeBytes(text.data(), static_cast<uint>(text.size()));
}

template <typename T>
T take(QDataStream& stream)
{
    T value{};
    stream >> value;
    if (stream.status() != QDataStream::Ok)
        refuse("The cartridge's index is cut short");
    return value;
}

std::string takeText(QDataStream& stream)
{
    return take<QByteArray>(stream).toStdString();
}

void putItem(QDataStream& stream, const VolumeIndex& index, ItemId id)
{
    const Item& item = index.items[id - VolumeIndex::root];
    stream << item.kind << item.readOnly << item.size;
    putText(stream, item.name);
    putText(stream, item.linkTarget);
    for (const timespec& time : {item.accessed, item.modified, item.changed})
        stream << qint64(time.tv_sec) << qint32(time.tv_nsec);

    stream << quint32(item.extents.size());
    for (const Extent& extent : item.extents)
        stream << extent.fileOffset << extent.tapeOffset << extent.length;
    stream << quint32(item.attributes.size());
    for (const auto& [name, value] : item.attributes) {
        putText(stream, name);
        putText(stream, value);
    }
    stream << quint32(item.children.size());
    for (const auto& [name, child] : item.children)
        putItem(stream, index, child);
}

void takeItem(QDataStream& stream, VolumeIndex& index, ItemId parent)
{
    const ItemId id = VolumeIndex::root + index.items.size();
    Item& item = index.items.emplace_back();
    item.parent = parent;
    stream >> item.kind >> item.readOnly >> item.size;
    item.name = takeText(stream);
    item.linkTarget = takeText(stream);
    for (timespec* time : {&item.accessed, &item.modified, &item.changed})
        *time = {take<qint64>(stream), take<qint32>(stream)};
    if (parent != 0)
        index.items[parent - VolumeIndex::root].children.emplace(item.name, id);

    for (auto count = take<quint32>(stream); count > 0; --count)
        item.extents.push_back({take<qint64>(stream), take<qint64>(stream), take<qint64>(stream)});
    for (auto count = take<quint32>(stream); count > 0; --count) {
        const std::string name = takeText(stream);
        item.attributes[name] = takeText(stream);
    }
    for (auto count = take<quint32>(stream); count > 0; --count)
        takeItem(stream, index, id);
}

} // namespace

QByteArray packIndex(const VolumeIndex& index)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << index.alreadyUsed;
    putItem(stream, index, VolumeIndex::root);
    return bytes;
}

VolumeIndex unpackIndex(const QByteArray& bytes)
{
    QDataStream stream(bytes);
    VolumeIndex index;
    stream >> index.alreadyUsed;
    takeItem(stream, index, 0);
    return index;
}

} // namespace orvane::sim
