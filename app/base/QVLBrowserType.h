#pragma once

namespace orvane {

/// What the tape browser is opened for.
enum class QVLBrowserType { RetrieveSelection = 1, DestinationFolder = 2 };

/// The browser's answers, and its sheet's end codes.
inline constexpr int kBrowserCancelled = 0;
inline constexpr int kBrowserConfirmed = 1;

} // namespace orvane
