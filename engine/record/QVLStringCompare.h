#pragma once

#include <QSet>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

/// A skip list: path components that are never transferred, and the extensions that the user chose
/// to skip, as they were when the list was made. Letter case is ignored. A plain, immutable value.
class QVLStringCompare {
public:
    /// The default list: what operating systems leave behind on volumes.
    QVLStringCompare();

    /// A list of the components of `string`; nothing when it has none.
    static std::optional<QVLStringCompare> withString(std::string_view string);

    const std::string& value() const { return m_value; }

    bool containsPathComponentInString(std::string_view path) const;
    bool containsLastPathComponentInString(std::string_view path) const;
    bool containsPathExtensionInString(std::string_view path) const;
    bool containsLastPathComponentOrSkippedExtensionInString(std::string_view path) const;

    /// "mov; .wav" gives "MOV" and "WAV".
    static QSet<QString> upperCaseExtensionsSetFromString(const QString& string);
    static std::string_view stringByRemovingTrailingSlash(std::string_view string);

private:
    explicit QVLStringCompare(std::string_view value);

    std::string m_value;
    QSet<QString> m_componentsUpperCase;
    QSet<QString> m_userExtensionsUpperCase;
};

} // namespace orvane
