#include "tests/support/TestRunner.h"

#include <QApplication>

namespace {

QtMessageHandler printMessage = nullptr;

/// The off-screen platform remarks on every request that only a window manager could follow.
void dropOffScreenRemarks(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (!text.startsWith("This plugin does not support "))
        printMessage(type, context, text);
}

} // namespace

int main(int argc, char** argv)
{
    printMessage = qInstallMessageHandler(dropOffScreenRemarks);
    orvane::test::TestRunner runner(argc, argv);
    const QApplication application(argc, argv);
    return runner.run();
}
