#pragma once

#include <QLabel>

// The labels that windows and sheets share. All show plain text, so a name from a tape or a disk
// can never be taken for markup.

namespace orvane {

QLabel* makeLabel(const QString& text = {}, const QString& objectName = {});

/// Bold, and wrapped: the first line of a sheet.
QLabel* makeTitleLabel(const QString& text = {}, const QString& objectName = {});

/// Smaller, dimmer, and wrapped: what stands under a title.
QLabel* makeExplanationLabel(const QString& text = {}, const QString& objectName = {});

/// Large and faint: what stands in the middle of an empty list.
QLabel* makeEmptyStateLabel(const QString& text, const QString& objectName);

/// Gives any label the size and the colour of an explanation.
void styleAsExplanation(QLabel* label);

} // namespace orvane
