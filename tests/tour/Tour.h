#pragma once

#include "tests/support/windows/RunningApp.h"

#include <iostream>

// The tour walks through the real application and tells what it does. Each file is one chapter.

namespace orvane::test {

/// Prints what is on screen, and saves the window as `<screenshot>.png`.
inline void show(QWidget* window, const QString& screenshot, const QString& caption)
{
    std::cout << "* " << caption.toStdString() << std::endl;
    saveScreenshot(window, screenshot);
}

} // namespace orvane::test
