#include "app/widgets/QVIActionOnFirstResponder.h"

namespace orvane {

void QVIActionOnFirstResponder::setTarget(QObject* target, std::function<void()> action)
{
    m_onFocus = {target, std::move(action)};
}

void QVIActionOnFirstResponder::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    m_onFocus.send();
}

} // namespace orvane
