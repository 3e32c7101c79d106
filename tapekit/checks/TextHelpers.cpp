#include "tapekit/checks/TextHelpers.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace orvane {

QString matchingString(const QString& pattern, const QString& text)
{
    const QRegularExpression expression(pattern);
    if (!expression.isValid())
        return {};

    QString matches;
    for (const QRegularExpressionMatch& match : expression.globalMatch(text))
        matches += match.captured();
    return matches;
}

QString localized(const char* text, const char* comment)
{
    return QCoreApplication::translate("Checks", text, comment);
}

QString installedText()
{
    return localized("installed", "installed on a computer");
}

QString requiredText()
{
    return localized("required", "needed");
}

} // namespace orvane
