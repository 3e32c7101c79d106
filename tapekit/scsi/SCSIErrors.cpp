#include "tapekit/scsi/SCSIErrors.h"

#include "tapekit/scsi/SenseData.h"

#include <QObject>

namespace orvane {
namespace {

Error makeError(int code, const QString& description)
{
    return {.domain = kSCSILibErrorDomainName, .code = code, .description = description};
}

Error commandError(SCSIErrorCode code, const QString& format, const QString& message)
{
    return makeError(static_cast<int>(code), format.arg(message));
}

} // namespace

Error errorWithCode(SCSIErrorCode code, const QString& text)
{
    return errorWithCode(static_cast<int>(code), text);
}

Error errorWithCode(int code, const QString& text)
{
    if (code == 0)
        return makeError(code, text);
    return makeError(code,
                     text + QString::asprintf(" %d %lx", code, static_cast<unsigned long>(code)));
}

Error errorWithName(const QString& name, int code)
{
    return makeError(code,
                     name + QString::asprintf(" %d (0x%x)", code, static_cast<unsigned>(code)));
}

Error errorFromTransport(const QString& step, const Error& cause)
{
    return errorWithName(step + ": " + cause.description, -cause.code);
}

Error errorFromSenseData(const ScsiSense& sense, bool verbose)
{
    return errorWithCode(SCSIErrorCode::CheckCondition,
                         errorDescriptionFromSenseData(sense, verbose));
}

Error commandErrorWithMessage(const QString& message)
{
    return errorWithCode(SCSIErrorCode::CommandError, message);
}

Error moveMediumCommandErrorWithMessage(const QString& message)
{
    return commandError(SCSIErrorCode::MoveMedium, QObject::tr("Couldn't Move Medium: %1"),
                        message);
}

Error readElementCommandErrorWithMessage(const QString& message)
{
    return commandError(SCSIErrorCode::ReadElement, QObject::tr("Couldn't Read Element: %1"),
                        message);
}

Error testCommandErrorWithMessage(const QString& message)
{
    return commandError(SCSIErrorCode::AppearanceTest,
                        QObject::tr("Couldn't Test Remoble Media: %1"), message);
}

Error writeMAMAttributesCommandErrorWithMessage(const QString& message)
{
    return commandError(SCSIErrorCode::WriteAttributes,
                        QObject::tr("Couldn't write MAM Attribute: %1"), message);
}

} // namespace orvane
