#pragma once

#include <QVariantMap>

#include <array>
#include <cstdint>

namespace orvane {

/// A drive's temperatures and humidities; dictionaryWithDeckAttributes() names the elements.
using DeckAttributes = std::array<std::int32_t, 33>;

/// Fills in what the parameters of the environmental log page hold, and leaves the rest.
void ExtractDeckAttributesFromLogSenseFields(const QVariantMap& parameters, DeckAttributes& record);

QVariantMap dictionaryWithDeckAttributes(const DeckAttributes& record);

} // namespace orvane
