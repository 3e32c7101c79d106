// Mounts the first tape that it finds and prints where, then waits for a test to kill it.

#include "tapekit/drives/QVTLTODriveManager.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char** argv)
{
    using namespace orvane;

    const QCoreApplication application(argc, argv);
    QVTLTODriveManager manager;
    manager.setDriveMountedBlock(
        [](const QVTLTODrivePtr& drive) { std::cout << drive->mountPath() << std::endl; });
    manager.startMonitoring();

    const QVTLTODrivePtr drive = manager.drives().at(0);
    QObject::connect(drive.get(), &QVTLTODrive::stateChanged, &application,
                     [&](QVTLTODriveState state) {
                         if (state == QVTLTODriveState::NotMounted)
                             manager.mountDrive(drive, {}, {}, {});
                     });
    return QCoreApplication::exec();
}
