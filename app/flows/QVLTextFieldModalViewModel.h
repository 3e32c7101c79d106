#pragma once

#include "engine/record/EngineNotifications.h"

namespace orvane {

/// The texts of a warning that asks for one line of text, and the answers to it.
class QVLTextFieldModalViewModel {
public:
    explicit QVLTextFieldModalViewModel(const AppWarning& warning);

    const QString& viewTitle() const { return m_viewTitle; }
    const QString& viewDescription() const { return m_viewDescription; }
    const QString& textFieldLabelStringValue() const { return m_textFieldLabelStringValue; }
    QString firstButtonTitle() const { return m_buttonTitles.value(0); }
    QString secondButtonTitle() const { return m_buttonTitles.value(1); }

    static bool isValidText(const QString& text) { return !text.isEmpty(); }
    void setTextfieldStringValue(const QString& text) { m_textfieldStringValue = text; }

    /// Only the first button's answer carries the text.
    AppWarningAnswer answerFor(int returnCode) const;

private:
    QString m_viewTitle;
    QString m_viewDescription;
    QString m_textFieldLabelStringValue;
    QStringList m_buttonTitles;
    QString m_textfieldStringValue;
};

} // namespace orvane
