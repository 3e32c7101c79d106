#pragma once

// Private to its folder: a catalogue is written only through its TapeCatalog, which keeps the
// versions whole.

#include <QString>

#include <string>

// Folder icons live in the desktop's own metadata store, so that no file appears in the folder.
// They are best effort: without a desktop nothing happens. Both wait briefly; not for the main
// thread.

namespace orvane {

void setFolderIcon(const std::string& path, const QString& iconName);
void removeFolderIcon(const std::string& path);

} // namespace orvane
