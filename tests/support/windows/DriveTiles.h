#pragma once

#include "app/drives/QVCDriveCollectionViewItem.h"
#include "tests/support/windows/Windows.h"

// Using the drive panel and its sheets. Like those of Windows.h, these wait, and throw.

namespace orvane::test {

QVCDriveCollectionViewItem* findTile(const QVTLTODrivePtr& drive, QWidget* root = nullptr);

/// Right-clicks the tile, and clicks the item with this title or object name once it is enabled.
void chooseFromMenu(DiskTile* tile, const QString& titleOrName);

/// Replaces the text of the field with this object name, key by key.
void typeInto(const QString& fieldName, const QString& text);

/// Fills in the format sheet that is on screen, and presses Erase.
void eraseTapeAs(const QString& name, const QString& serial);

} // namespace orvane::test
