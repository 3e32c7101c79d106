#pragma once

#include "tests/support/SimulatedLibrary.h"

#include <gtest/gtest.h>

namespace orvane::test {

/// Every item below a folder by its relative path: a file's size and digest, a link's target, or
/// "folder".
using FolderContent = std::map<std::string, std::string>;

FolderContent contentOf(const std::string& folder);
/// As the last index written has it.
FolderContent contentOf(const SimulatedLibrary& library, const QString& barcode);

/// Whether each wanted item is there, under its name.
testing::AssertionResult holdsAllOf(const FolderContent& content, const FolderContent& wanted);

/// Whether each earlier item is still there. One that `source` has another version of may have
/// got a timestamp into its name.
testing::AssertionResult keepsAllOf(const FolderContent& content, const FolderContent& earlier,
                                    const FolderContent& source);

/// Dates a file well before anything that a test writes, and returns its path.
std::string aged(const std::string& path, time_t date = 1'600'000'000);

} // namespace orvane::test
