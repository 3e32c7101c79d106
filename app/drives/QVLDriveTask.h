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

private:
    std::weak_ptr<QVTLTODrive> m_drive;
    QString m_taskDescription;
    QList<Error> m_errors;
};

} // namespace orvane
