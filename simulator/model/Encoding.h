#pragma once

#include "simulator/model/Fields.h"
#include "simulator/model/Refusal.h"

#include <QVariantMap>

/// Turns the simulator's values into variants and back. The forms are those that a person types on
/// the command line, such as "slot:1:3", "changer:0" and "2/3A00"; records become maps.
namespace orvane::sim {

QByteArray toJson(const QVariant& value, bool indented = false);
QVariantMap fromJson(const QByteArray& text);

QVariant encode(const Place& place);
QVariant encode(const Device& device);
QVariant encode(const Sense& sense);
QVariant encode(const QByteArray& bytes); ///< Percent-encoded where it is not printable.
QVariant encode(const Hex& bytes);
QVariant encode(std::chrono::milliseconds time);

void decode(const QVariant& value, Place& place);
void decode(const QVariant& value, Device& device);
void decode(const QVariant& value, Sense& sense);
void decode(const QVariant& value, QByteArray& bytes);
void decode(const QVariant& value, Hex bytes);
void decode(const QVariant& value, std::chrono::milliseconds& time);
qint64 decodeNumber(const QVariant& value); ///< Decimal, or hexadecimal after "0x".

template <typename T>
concept Record = requires(T record)
{
    fields(record, [](const char*, auto&&) {});
};

template <typename T>
concept NamedEnum = requires(T value)
{
    namesOf(value);
};

template <typename T>
QVariant encode(const std::optional<T>& value);
template <typename T>
QVariant encode(const std::vector<T>& values);
template <typename T>
void decode(const QVariant& value, std::optional<T>& result);
template <typename T>
void decode(const QVariant& value, std::vector<T>& results);

template <typename T>
QVariant encode(const T& value)
{
    if constexpr (Record<T>) {
        QVariantMap map;
        T record = value;
        fields(record, [&](const char* name, auto&& field) {
            if (const QVariant encoded = encode(field); encoded.isValid())
                map[name] = encoded;
        });
        return map;
    } else if constexpr (NamedEnum<T>) {
        return namesOf(value).at(static_cast<int>(value));
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<int>(value);
    } else {
        return QVariant::fromValue(value);
    }
}

/// Fields that the map lacks keep their values.
template <typename T>
void decode(const QVariant& value, T& result)
{
    if constexpr (Record<T>) {
        const QVariantMap map = value.toMap();
        fields(result, [&](const char* name, auto&& field) {
            if (map.contains(name))
                decode(map[name], field);
        });
    } else if constexpr (NamedEnum<T>) {
        const qsizetype index = namesOf(result).indexOf(value.toString());
        if (index < 0)
            refuse(value.toString() + " is none of: " + namesOf(result).join(", "));
        result = static_cast<T>(index);
    } else if constexpr (std::is_enum_v<T> || (std::is_integral_v<T> && !std::is_same_v<T, bool>)) {
        result = static_cast<T>(decodeNumber(value));
    } else {
        result = value.value<T>();
    }
}

template <typename T>
T decoded(const QVariant& value)
{
    T result{};
    decode(value, result);
    return result;
}

template <typename T>
QVariant encode(const std::optional<T>& value)
{
    return value ? encode(*value) : QVariant();
}

template <typename T>
QVariant encode(const std::vector<T>& values)
{
    QVariantList list;
    for (const T& value : values)
        list.append(encode(value));
    return list;
}

template <typename T>
void decode(const QVariant& value, std::optional<T>& result)
{
    result = value.isNull() ? std::nullopt : std::optional(decoded<T>(value));
}

template <typename T>
void decode(const QVariant& value, std::vector<T>& results)
{
    results.clear();
    for (const QVariant& element : value.toList())
        results.push_back(decoded<T>(element));
}

} // namespace orvane::sim
