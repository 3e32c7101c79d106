#include "tests/support/TestRunner.h"

#include <QApplication>

int main(int argc, char** argv)
{
    orvane::test::TestRunner runner(argc, argv);
    const QApplication application(argc, argv);
    return runner.run();
}
