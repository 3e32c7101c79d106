#pragma once

#include "engine/record/QVLTransferState.h"

#include <QObject>

namespace orvane {

/// Which list of which flow a step serves: sources, destinations, archives or retrieves.
using QVLType = QVLTransferType;

/// The model of one step of a flow, which owns it. It lives on the main thread.
class QVLFlowItemViewModel : public QObject {
    Q_OBJECT

public:
    explicit QVLFlowItemViewModel(QVLType type);

    QVLType type() const { return m_type; }

    /// Whether the step's list has content.
    virtual bool isPopulated() const { return false; }

    /// Whether the user's pick on this step is complete.
    virtual bool isSelected() const { return false; }

    /// Forgets the pick; the flow is starting over.
    virtual void resetViewContent() {}

signals:
    /// A subclass emits these whenever the answer may have changed.
    void isPopulatedChanged();
    void isSelectedChanged();

private:
    const QVLType m_type;
};

} // namespace orvane
