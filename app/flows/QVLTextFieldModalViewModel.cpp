#include "app/flows/QVLTextFieldModalViewModel.h"

#include "platform/Error.h"

namespace orvane {

QVLTextFieldModalViewModel::QVLTextFieldModalViewModel(const QVariantMap& info)
    : m_viewTitle(info[QVLUserInfoErrorKey].value<Error>().description)
    , m_viewDescription(info[QVLUserInfoErrorKey].value<Error>().reason)
    , m_textFieldLabelStringValue(info[QVLUserInfoLocalizedLabelKey].toString())
    , m_buttonTitles(info[QVLUserInfoButtonTitles].toStringList())
{
    if (m_buttonTitles.size() < 2)
        m_buttonTitles.clear();
}

QVariantMap QVLTextFieldModalViewModel::answerFor(int returnCode) const
{
    QVariantMap answer{{QVLUserInfoReturnCodeKey, returnCode}};
    if (returnCode == kFirstButtonReturnCode)
        answer[QVLUserInfoTextFieldKey] = m_textfieldStringValue;
    return answer;
}

} // namespace orvane
