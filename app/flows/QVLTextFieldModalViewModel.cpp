#include "app/flows/QVLTextFieldModalViewModel.h"

namespace orvane {

QVLTextFieldModalViewModel::QVLTextFieldModalViewModel(const AppWarning& warning)
    : m_viewTitle(warning.error.description)
    , m_viewDescription(warning.error.reason)
    , m_textFieldLabelStringValue(warning.localizedLabel)
    , m_buttonTitles(warning.buttonTitles)
{
    if (m_buttonTitles.size() < 2)
        m_buttonTitles.clear();
}

AppWarningAnswer QVLTextFieldModalViewModel::answerFor(int returnCode) const
{
    AppWarningAnswer answer{.returnCode = returnCode};
    if (returnCode == kFirstButtonReturnCode)
        answer.textField = m_textfieldStringValue;
    return answer;
}

} // namespace orvane
