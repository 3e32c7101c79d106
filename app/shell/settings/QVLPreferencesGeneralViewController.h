#pragma once

#include "app/shell/settings/QVIPreferencesViewController.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace orvane {

/// The General pane: the settings that shape a transfer.
class QVLPreferencesGeneralViewController : public QVIPreferencesViewController {
    Q_OBJECT

public:
    QVLPreferencesGeneralViewController();

    QString identifier() const override { return "QVIPreferencesGeneral"; }
    QIcon toolbarItemImage() const override;
    QString toolbarItemLabel() const override { return tr("General"); }

    /// Nothing at all, or extensions that each begin with a dot, separated by ";", each of which
    /// can match a name.
    static bool isValidFileExtensions(const QString& text);
    /// Why the list cannot be stored, naming the entry at fault; empty when it can.
    static QString refusalOfFileExtensions(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QComboBox* makeChecksumPopUp();
    QComboBox* makeEjectPopUp(const QString& name, void (*store)(const QString&));
    QCheckBox* makeCheckbox(const QString& title, const QString& name, void (*store)(bool));
    QLineEdit* makeSkipItemsField();
    void layOut();
    void refresh();
    void explainChecksum();
    void commitSkipItems();
    /// An edit that Return did not store is not in force, so the field does not keep it.
    void showStoredSkipItems();

    QComboBox* m_checksumsPopUpButton;
    QLabel* m_checksumExplanation;
    QComboBox* m_afterArchivingPopupButton;
    QComboBox* m_afterRetrievingPopupButton;
    QLineEdit* m_skipItemsTextField;
    QLabel* m_skipItemsRefusal;
    QCheckBox* m_alsoSkipWhenRetrievingCheckbox;
    QCheckBox* m_retrieveWithFullPathCheckbox;
    QCheckBox* m_prepopulateSerialCheckbox;
};

} // namespace orvane
