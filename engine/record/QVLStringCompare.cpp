#include "engine/record/QVLStringCompare.h"

#include "engine/record/TransferPreferences.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <QRegularExpression>

#include <algorithm>

namespace orvane {

namespace {

constexpr std::string_view kDefaultComponents =
    "./../.DS_Store/._.DS_Store/__MACOSX/.Trashes/.Spotlight-V100/.fseventsd/.MobileBackups/"
    "$RECYCLE.BIN/.com.apple.timemachine.donotpresent/.DocumentRevisions-V100/"
    ".DocumentRevisions-V100-bad-1/.__ltfs_lostandfound";

QString upperCase(std::string_view text)
{
    return toQString(text).toUpper();
}

} // namespace

QVLStringCompare::QVLStringCompare()
    : QVLStringCompare(kDefaultComponents)
{}

QVLStringCompare::QVLStringCompare(std::string_view value)
    : m_value(value)
    , m_userExtensionsUpperCase(
          upperCaseExtensionsSetFromString(preferences::skipItemsPathExtensions()))
{
    for (const std::string& component : pathComponents(value))
        m_componentsUpperCase.insert(upperCase(component));
}

std::optional<QVLStringCompare> QVLStringCompare::withString(std::string_view string)
{
    const std::string_view value = stringByRemovingTrailingSlash(string);
    if (value.empty())
        return std::nullopt;
    return QVLStringCompare(value);
}

bool QVLStringCompare::containsPathComponentInString(std::string_view path) const
{
    return std::ranges::any_of(pathComponents(path), [this](const std::string& component) {
        return m_componentsUpperCase.contains(upperCase(component));
    });
}

bool QVLStringCompare::containsLastPathComponentInString(std::string_view path) const
{
    return m_componentsUpperCase.contains(upperCase(lastPathComponent(path)));
}

bool QVLStringCompare::containsPathExtensionInString(std::string_view path) const
{
    return !m_userExtensionsUpperCase.isEmpty()
           && m_userExtensionsUpperCase.contains(upperCase(pathExtension(path)));
}

bool QVLStringCompare::containsLastPathComponentOrSkippedExtensionInString(
    std::string_view path) const
{
    return containsLastPathComponentInString(path) || containsPathExtensionInString(path);
}

QSet<QString> QVLStringCompare::upperCaseExtensionsSetFromString(const QString& string)
{
    const QRegularExpression padding(QStringLiteral("^[. ]+|[. ]+$"));
    QSet<QString> extensions;
    for (QString extension : string.split(';')) {
        if (!extension.remove(padding).isEmpty())
            extensions.insert(extension.toUpper());
    }
    return extensions;
}

std::string_view QVLStringCompare::stringByRemovingTrailingSlash(std::string_view string)
{
    if (string.ends_with('/'))
        string.remove_suffix(1);
    return string;
}

} // namespace orvane
