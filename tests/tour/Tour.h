#pragma once

#include "tests/support/windows/KeyboardWalk.h"
#include "tests/support/windows/RunningApp.h"

#include <iostream>

// The tour walks through the real application and tells what it does. Each file is one chapter.

namespace orvane::test {

/// Prints what is on screen, saves the window as `<screenshot>.png`, and expects that all of it
/// can be used without a mouse.
inline void show(QWidget* window, const QString& screenshot, const QString& caption)
{
    std::cout << "* " << caption.toStdString() << std::endl;
    saveScreenshot(window, screenshot);
    const QStringList faults = keyboardFaultsOf(window);
    EXPECT_TRUE(faults.isEmpty()) << (screenshot + ": " + faults.join("; ")).toStdString();
}

} // namespace orvane::test
