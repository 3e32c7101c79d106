#include "simulator/model/Encoding.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::sim {

namespace {

int numberAt(const QStringList& words, int index)
{
    return index < words.size() ? decoded<int>(words[index]) : 0;
}

} // namespace

QByteArray toJson(const QVariant& value, bool indented)
{
    return QJsonDocument::fromVariant(value).toJson(indented ? QJsonDocument::Indented
                                                             : QJsonDocument::Compact);
}

QVariantMap fromJson(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        refuse("Not JSON: " + error.errorString());
    return document.object().toVariantMap();
}

qint64 decodeNumber(const QVariant& value)
{
    bool valid = false;
    const QString text = value.toString();
    const qint64 number =
        text.startsWith("0x") ? text.toLongLong(&valid, 16) : value.toLongLong(&valid);
    if (!valid)
        refuse("Not a number: " + text);
    return number;
}

QVariant encode(const Place& place)
{
    QStringList words{encode(place.kind).toString()};
    if (place.kind != Place::Kind::Shelf)
        words << QString::number(place.drive);
    if (place.kind == Place::Kind::Slot || place.kind == Place::Kind::MailSlot)
        words << QString::number(place.slot);
    return words.join(':');
}

void decode(const QVariant& value, Place& place)
{
    const QStringList words = value.toString().split(':');
    place = {decoded<Place::Kind>(words[0]), numberAt(words, 1), numberAt(words, 2)};
}

QVariant encode(const Device& device)
{
    return QString(encode(device.kind).toString() + ':' + QString::number(device.drive));
}

void decode(const QVariant& value, Device& device)
{
    const QStringList words = value.toString().split(':');
    device = {decoded<Device::Kind>(words[0]), numberAt(words, 1)};
}

QVariant encode(const Sense& sense)
{
    return QString::asprintf("%X/%04X", sense.key, sense.code);
}

void decode(const QVariant& value, Sense& sense)
{
    const auto part = [&](int index) {
        return decoded<int>(QString("0x" + value.toString().section('/', index, index)));
    };
    sense = {part(0), part(1)};
}

QVariant encode(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toPercentEncoding(" ,:;()[]/='"));
}

void decode(const QVariant& value, QByteArray& bytes)
{
    bytes = QByteArray::fromPercentEncoding(value.toString().toUtf8());
}

QVariant encode(const Hex& bytes)
{
    return bytes.bytes.isEmpty() ? QVariant() : QString::fromLatin1(bytes.bytes.toHex());
}

void decode(const QVariant& value, Hex bytes)
{
    bytes.bytes = QByteArray::fromHex(value.toString().toLatin1());
}

QVariant encode(std::chrono::milliseconds time)
{
    return qint64(time.count());
}

void decode(const QVariant& value, std::chrono::milliseconds& time)
{
    time = std::chrono::milliseconds(decodeNumber(value));
}

} // namespace orvane::sim
