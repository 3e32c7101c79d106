#pragma once

#include <QLabel>

namespace orvane {

/// A plain-text label in the kit's grey, whether it is enabled or not.
class QVIGreyTextFieldCell : public QLabel {
    Q_OBJECT
public:
    explicit QVIGreyTextFieldCell(QWidget* parent = nullptr);
    explicit QVIGreyTextFieldCell(const QString& text, QWidget* parent = nullptr);
};

} // namespace orvane
