#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

namespace orvane {

/// Two lower-case digits per byte.
inline QString hexadecimalString(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

/// The eight bytes of `number`, most significant first.
inline QByteArray bigEndian(quint64 number)
{
    QByteArray bytes(sizeof number, '\0');
    qToBigEndian(number, bytes.data());
    return bytes;
}

/// The eight bytes of `number`, least significant first.
inline QByteArray littleEndian(quint64 number)
{
    return bigEndian(qbswap(number));
}

} // namespace orvane
