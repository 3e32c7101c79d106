#pragma once

#include "engine/record/QVITransferNode.h"

namespace orvane {

/// The setting that has transfers reported to the connect service.
inline const QString QVIDefaultsConnectNotifications =
    QStringLiteral("QVIDefaultsConnectNotifications");

/// What the engine asks of the application. The application installs its own answers at start-up;
/// without them no LTFS version is known and nothing is reported.
class TransferSession {
public:
    virtual ~TransferSession() = default;

    /// For any thread, and never null.
    static std::shared_ptr<TransferSession> sharedSession();
    /// Null brings the plain session back.
    static void install(std::shared_ptr<TransferSession> session);

    /// For the headers of the logs; asked on a transfer's thread.
    virtual QString hostName() const;
    virtual QString ltfsVersion() const { return "-"; }

    /// Reports a new transfer and starts observing its nodes; called on the main thread.
    virtual void startTransferGroup(const QVITransferNodeGroup&) {}
};

} // namespace orvane
