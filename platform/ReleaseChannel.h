#pragma once

#include <QString>

#include <algorithm>

namespace orvane {

enum class ReleaseChannel { alpha, beta, release };

/// One letter decides, and alpha's come first: "2.5b1" is a beta, but "2.5 beta" is an alpha.
inline ReleaseChannel releaseChannelOf(const QString& version)
{
    const auto containsAnyOf = [&](QStringView letters) {
        return std::ranges::any_of(letters, [&](QChar letter) { return version.contains(letter); });
    };
    if (containsAnyOf(u"αa"))
        return ReleaseChannel::alpha;
    return containsAnyOf(u"βßb") ? ReleaseChannel::beta : ReleaseChannel::release;
}

} // namespace orvane
