#pragma once

#include "tapekit/drives/QVTLTODrive.h"

namespace orvane {

/// One running action of the drive panel, which owns it, with the errors that its tool has printed.
class QVLDriveTask {
public:
    QVLDriveTask(const QVTLTODrivePtr& drive, QString description)
        : m_drive(drive)
        , m_taskDescription(std::move(description))
    {}

    /// Null once the drive has gone.
    QVTLTODrivePtr drive() const { return m_drive.lock(); }
    /// The action's name, such as "Mount".
    const QString& taskDescription() const { return m_taskDescription; }

    /// In the order of their arrival.
    const QList<Error>& errors() const { return m_errors; }
    void addError(Error error) { m_errors.append(std::move(error)); }

    /// Whether the tool said that it changed the tape to make it consistent again.
    bool hasMendedTape() const { return m_hasMendedTape; }
    void setMendedTape() { m_hasMendedTape = true; }

private:
    std::weak_ptr<QVTLTODrive> m_drive;
    QString m_taskDescription;
    QList<Error> m_errors;
    bool m_hasMendedTape = false;
};

} // namespace orvane
