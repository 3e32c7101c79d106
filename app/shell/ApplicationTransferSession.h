#pragma once

#include "engine/record/TransferSession.h"

namespace orvane {

class ConnectCommunications;

/// The application's answers to the engine. The application delegate installs it at start-up, and
/// takes it away again before `communications` goes.
class ApplicationTransferSession : public TransferSession {
public:
    explicit ApplicationTransferSession(ConnectCommunications& communications)
        : m_communications(communications)
    {}

    QString hostName() const override;
    QString ltfsVersion() const override;
    void startTransferGroup(const QVITransferNodeGroup& group) override;

private:
    ConnectCommunications& m_communications;
};

} // namespace orvane
