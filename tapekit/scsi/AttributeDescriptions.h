#pragma once

#include <QString>
#include <QVariantMap>

namespace orvane {

// Texts for a person who looks into a drive. The dictionaries are keyed by numberKey().

QString orderedASCIIDescription(const QVariantMap& attributes);
/// With a heading and the parameters' titles, unless the page is 0.
QString orderedDescription(const QVariantMap& parameters, int page);
/// The attributes that applications write, present or not.
QString selectedAttributesDescription(const QVariantMap& attributes);

} // namespace orvane
