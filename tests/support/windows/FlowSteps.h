#pragma once

#include "tests/support/windows/Windows.h"

// The user's hands on the folders step, the tape browser and the transfers list that are on screen.

namespace orvane::test {

/// Drops the paths as a file manager would that proposes to move them. Returns what it is told.
Qt::DropAction dropPaths(const std::vector<std::string>& paths);

/// The names in each open column of the browser; a ticked row begins with "+", a mixed one with
/// "~".
QList<QStringList> browserColumns();
/// The name of the row that is selected in the browser; empty while none is.
QString selectedBrowserRow();
/// Clicks the name, or the check box, of the last row that has this name.
void clickBrowserRow(const QString& name);
void tickBrowserRow(const QString& name);
/// Presses a key in the browser sheet, wherever its focus is.
void pressBrowserKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
/// Goes through the New Folder alert.
void makeBrowserFolder(const QString& name);

/// The row of the transfers list, once its state line begins with the text.
QWidget* findTransferRow(int row, const QString& stateLine = {});

} // namespace orvane::test
