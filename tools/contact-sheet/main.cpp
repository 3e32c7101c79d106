// Renders every drawing, picture and control state to PNG files, at one and two pixels a point.

#include "app/drawing/Look.h"
#include "tools/contact-sheet/Sheet.h"

#include <QApplication>
#include <QDir>

#include <iostream>

using namespace orvane;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "Usage: contact-sheet FOLDER\n";
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    applyApplicationLook();

    const QDir folder(QApplication::arguments().at(1));
    folder.mkpath(".");
    const std::pair<const char*, void (*)(Sheet&)> pages[] = {
        {"drawings", addDrawings},
        {"artwork", addArtwork},
        {"custom-widgets", addCustomWidgets},
        {"standard-widgets", addStandardWidgets},
    };
    for (const auto& [name, fill] : pages) {
        Sheet sheet;
        fill(sheet);
        for (const int scale : {1, 2}) {
            const QString path =
                folder.filePath(QString("%1@%2x.png").arg(name, QString::number(scale)));
            if (!sheet.save(path, scale)) {
                std::cerr << "Cannot write " << qPrintable(path) << '\n';
                return 1;
            }
            std::cout << qPrintable(path) << '\n';
        }
    }
    return 0;
}
