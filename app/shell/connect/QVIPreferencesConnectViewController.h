#pragma once

#include "app/shell/connect/ConnectPaneModel.h"
#include "app/shell/settings/QVIPreferencesViewController.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

class ImageButton;
class QVIToggleButton;

/// The Connect pane: the switch, this computer's name, and the code with which devices pair.
class QVIPreferencesConnectViewController : public QVIPreferencesViewController {
    Q_OBJECT

public:
    explicit QVIPreferencesConnectViewController(ConnectCommunications& communications);
    ~QVIPreferencesConnectViewController() override;

    QString identifier() const override { return "QVIPreferencesConnect"; }
    QIcon toolbarItemImage() const override;
    QString toolbarItemLabel() const override { return tr("Connect"); }

private:
    QLayout* makeHeader();
    QLayout* makeForm();
    QWidget* makeCodePanel();
    QLayout* makeButtonRow();
    void bindViewModel();

    void refresh();
    void refreshConnectionName();
    QString statusText() const;

    void commitConnectionName();
    void getVarneConnectPressed();

    ConnectPaneModel m_viewModel;
    QVIToggleButton* m_varneConnectToggleButton;
    QLineEdit* m_connectionNameTextField;
    QLabel* m_connectCodeTextField;
    ImageButton* m_pincodeCopyToClipboardButton;
    QLabel* m_statusLabel;
    QPushButton* m_revokeButton;
};

} // namespace orvane
