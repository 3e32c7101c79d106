#pragma once

#include "app/widgets/TargetAction.h"

#include <QLineEdit>

namespace orvane {

/// A text field that runs its action when it receives the focus.
class QVIActionOnFirstResponder : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    /// The target is held weakly.
    void setTarget(QObject* target, std::function<void()> action = {});

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    TargetAction m_onFocus;
};

} // namespace orvane
