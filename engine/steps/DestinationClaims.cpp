#include "engine/steps/DestinationClaims.h"

#include "platform/Paths.h"

#include <QCryptographicHash>

#include <cstring>

namespace orvane {

tl::expected<void, DestinationClaims::Claimant>
DestinationClaims::claim(std::string_view path, Kind kind, Claimant claimant)
{
    const Key key = keyFor(path);
    if (const auto earlier = m_claims.find(key); earlier != m_claims.end()) {
        if (kind == Kind::folder && earlier->second.kind == Kind::folder)
            return {};
        return tl::unexpected(earlier->second.claimant);
    }
    if (const auto parent = parentPath(path); parent != path) {
        if (auto above = claim(parent, Kind::folder); !above)
            return above;
    }
    m_claims.emplace(key, Claim{kind, claimant});
    return {};
}

DestinationClaims::Key DestinationClaims::keyFor(std::string_view path)
{
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(path.data(), std::ssize(path)), QCryptographicHash::Sha1);
    Key key;
    std::memcpy(key.data(), digest.data(), sizeof key);
    return key;
}

} // namespace orvane
