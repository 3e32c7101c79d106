#pragma once

#include <QWidget>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QToolButton;

namespace orvane {

class ConnectPreferencesModel;
class ConnectToggleStyle;

/// The content of the library's settings pane. It keeps no state: it shows its model, which must
/// outlive it, and calls it. Made by ConnectPreferencesViewController; main thread only.
class ConnectPreferencesView : public QWidget {
    Q_OBJECT

public:
    struct Measures {
        int labelWidth;
        int spacingBetweenRows;
        int distanceBetweenLabelAndControl;
        int additionalPaddingBetweenDividerAndControl;
    };

    ConnectPreferencesView(ConnectPreferencesModel& model, const Measures& measures);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLayout* headerView();
    QLayout* connectToggleView();
    QLayout* connectCodeView();
    QWidget* codeBox();
    QLayout* computerNameView();
    QLayout* revokeAccessView();
    QLayout* buttonsView();
    QBoxLayout* row(const QString& title, Qt::Alignment alignment = Qt::AlignVCenter);

    void refresh();
    void refreshName();
    void presentAlert();

    ConnectPreferencesModel& m_model;
    const Measures m_measures;
    ConnectToggleStyle* m_toggle = nullptr;
    QLabel* m_noServiceNote = nullptr;
    QLabel* m_code = nullptr;
    QToolButton* m_copyButton = nullptr;
    QLabel* m_copiedText = nullptr;
    QLabel* m_copiedMark = nullptr;
    QLineEdit* m_nameField = nullptr;
    QPushButton* m_revokeButton = nullptr;
    QMessageBox* m_alert = nullptr; // While it is open.
};

} // namespace orvane
