#pragma once

#include "engine/steps/DriveOperation.h"

namespace orvane {

namespace catalog {
class CatalogWrite;
class TapeCatalog;
} // namespace catalog

/// Gets an archive's index onto the tape: by unmounting, or on request when the tape is to stay
/// mounted. An unmount that fails is the user's to retry; giving up means Warnings. An archive
/// whose index was not written fails, and counts as archived only what the index holds.
class QVLUnmountDriveOperation : public DriveOperation {
    Q_DECLARE_TR_FUNCTIONS(QVLUnmountDriveOperation)

public:
    using DriveOperation::DriveOperation;

    QString logName() const override { return "Unmounting"; }

protected:
    void main() override;

private:
    void writeIndex();
    void unmount();
    bool userWantsRetry(const Error& error) const;
    void tellIndexIsLost(const Error& error) const;
    void withdrawWhatTheIndexLacks(const Error& error);
    void withdrawEverything(const QString& reason);
    void withdrawItemsNotOnTape(const std::function<bool(const QVIFileInfoStruct&)>& isOnTape,
                                const QString& reason);
    void tellCatalogLacks(const catalog::CatalogWrite& written);
    catalog::TapeCatalog& tapeCatalog() const;
};

} // namespace orvane
