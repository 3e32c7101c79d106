#pragma once

#include <QIcon>
#include <QVariantMap>
#include <QWidget>

namespace orvane {

/// A pane of the settings window, which owns it. Every change is stored at once. No field is being
/// edited when the pane appears, and a click on its background ends any editing.
class QVIPreferencesViewController : public QWidget {
    Q_OBJECT

public:
    virtual QString identifier() const = 0;
    virtual QIcon toolbarItemImage() const = 0;
    virtual QString toolbarItemLabel() const = 0;

    bool isInDarkMode() const { return m_isInDarkMode; }

    /// The user info with which the pane was last asked for.
    const QVariantMap& callInfo() const { return m_callInfo; }
    void setCallInfo(const QVariantMap& info) { m_callInfo = info; }

    /// Called after setCallInfo().
    virtual void updateUI() {}

signals:
    void darkModeChanged();

protected:
    QVIPreferencesViewController();

    void endEditing() { setFocus(); }

    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_isInDarkMode;
    QVariantMap m_callInfo;
};

} // namespace orvane
