#include "tests/support/TestRunner.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    orvane::test::TestRunner runner(argc, argv);
    const QCoreApplication application(argc, argv);
    return runner.run();
}
