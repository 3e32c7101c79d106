#include "engine/steps/DestinationClaims.h"

#include "platform/Paths.h"

#include <QCryptographicHash>

#include <cstring>

namespace orvane {

bool DestinationClaims::claim(std::string_view path, Kind kind)
{
    const Key key = keyFor(path);
    if (const auto earlier = m_claims.find(key); earlier != m_claims.end())
        return kind == Kind::folder && earlier->second == Kind::folder;
    if (const auto parent = parentPath(path); parent != path && !claim(parent, Kind::folder))
        return false;
    m_claims.emplace(key, kind);
    return true;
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
