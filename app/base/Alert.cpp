#include "app/base/Alert.h"

namespace orvane {

Alert Alert::withError(const Error& error)
{
    return {.messageText = error.description,
            .informativeText = error.suggestion,
            .buttons = error.options,
            .cancelButton = 0};
}

Alert defaultAreYouSureAlert()
{
    return {.messageText = Sheet::tr("Are you sure?"),
            .buttons = {Sheet::tr("Stop"), Sheet::tr("Cancel")}};
}

Alert spanningAreYouSureAlert(std::function<void()> showHelp)
{
    Alert alert = defaultAreYouSureAlert();
    alert.informativeText = Sheet::tr(
        "You can continue spanning this archive at a later time, thanks to Duplicate Detection.");
    alert.showHelp = std::move(showHelp);
    return alert;
}

} // namespace orvane
