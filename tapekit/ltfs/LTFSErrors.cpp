#include "tapekit/ltfs/LTFSErrors.h"

#include "platform/Text.h"
#include "tapekit/base/DriveKeys.h"
#include "tapekit/base/DriveNotifications.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <span>

namespace orvane {
namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(LTFSErrors)
};

struct Advice {
    LTFSProblem problem;
    std::vector<int> codes;
    QString reason;
    QString suggestion;
    QStringList options;
};

constexpr std::array kCodesWithoutError{11311, 17016, 17037, 17164};

std::vector<Advice> adviceTable()
{
    const QString cancel = Texts::tr("Cancel");
    const QString support = Texts::tr("Contact Support...");
    return {
        {LTFSProblem::MountFailed,
         {10004, 12012, 12045, 14013},
         Texts::tr("The drive couldn't be mounted."),
         Texts::tr("Please try again."),
         {cancel, Texts::tr("Retry"), support}},
        {LTFSProblem::Inconsistent,
         {11027, 11220},
         Texts::tr("The medium consistency check failed."),
         Texts::tr("Please Repair the tape."),
         {cancel, Texts::tr("Repair"), support}},
        {LTFSProblem::NoTape,
         {11331, 12016, 14075},
         Texts::tr("The drive is empty."),
         Texts::tr("Please insert a tape."),
         {}},
        {LTFSProblem::FormatFailed,
         {15012, 15044},
         Texts::tr("The tape couldn't be erased."),
         Texts::tr("Please try again."),
         {cancel, Texts::tr("Retry..."), support}},
        {LTFSProblem::NeedsDeepRecovery,
         {17146, 17148},
         Texts::tr("A deep recovery operation is required."),
         "",
         {cancel, Texts::tr("Read more...")}},
        {LTFSProblem::NotFormatted,
         {kLTFSTapeNotFormattedCode},
         Texts::tr("Could not mount the tape because it's not LTFS-formatted."),
         Texts::tr("Please format the tape."),
         {cancel, Texts::tr("Format..."), support}},
    };
}

bool isAmong(qint64 code, std::span<const int> codes)
{
    return std::ranges::find(codes, code) != codes.end();
}

std::optional<Advice> adviceFor(qint64 code)
{
    for (Advice& advice : adviceTable()) {
        if (isAmong(code, advice.codes))
            return std::move(advice);
    }
    return std::nullopt;
}

} // namespace

std::optional<LTFSProblem> problemForCode(qint64 code)
{
    const auto advice = adviceFor(code);
    return advice ? std::optional(advice->problem) : std::nullopt;
}

bool unknownErrorCode(qint64 code)
{
    return !isAmong(code, kCodesWithoutError) && !adviceFor(code);
}

std::optional<Error> errorForCommandOutput(const QString& printID, const QString& description)
{
    if (printID.isEmpty())
        return std::nullopt;
    const qint64 code = integerValue(printID.chopped(1));
    if (unknownErrorCode(code))
        return std::nullopt;

    const QString attempt = description.isEmpty() ? Texts::tr("Command") : description;
    return errorForCode(static_cast<int>(code), code == kLTFSTapeNotFormattedCode
                                                    ? Texts::tr("Tape not formatted")
                                                    : Texts::tr("%1 attempt failed").arg(attempt));
}

std::optional<Error> errorForCode(int code, const QString& message)
{
    if (isAmong(code, kCodesWithoutError))
        return std::nullopt;

    const Advice advice = adviceFor(code).value_or(Advice{});
    return Error{
        .domain = kQVTLTOKitErrorDomainName,
        .code = code,
        .description = message.isEmpty() ? Texts::tr("LTFS command attempt failed") : message,
        .reason = advice.reason,
        .suggestion = advice.suggestion,
        .options = advice.options,
    };
}

void sendNotificationOnFatalErrorForLine(const QString& printID, const QVTLTODrivePtr& drive)
{
    const auto error =
        errorForCommandOutput(printID, Texts::tr("LTFS output contains a Fatal Error"));
    if (!error)
        return;

    NotificationCenter::defaultCenter().post(kQVLNotificationLTFSCommandError,
                                             {.error = *error, .drive = drive});
}

} // namespace orvane
