#pragma once

#include "app/base/Alert.h"

class QBoxLayout;
class QPushButton;

namespace orvane {

/// Shows an Alert: the application's icon, the texts, an optional accessory and the buttons.
class AlertSheet : public Sheet {
    Q_OBJECT

public:
    explicit AlertSheet(Alert alert);

    const Alert& alert() const { return m_alert; }
    QPushButton* button(int index) const { return m_buttons.value(index); }

    /// Puts a view, such as a text field, under the texts and gives it the focus.
    void setAccessoryView(QWidget* view);

    /// Changes the texts of an alert that was made with both.
    void setTexts(const QString& messageText, const QString& informativeText);

protected:
    int cancelCode() const override;

private:
    QBoxLayout* makeButtonRow();
    void fitToTexts();
    void showEvent(QShowEvent* event) override;

    Alert m_alert;
    QBoxLayout* m_body;
    QList<QPushButton*> m_buttons;
};

/// Shows the alert as a sheet of `view`'s window, or on its own when `view` is null.
AlertSheet* showAlert(QWidget* view, Alert alert, Sheet::EndHandler onAnswer = {});

} // namespace orvane
