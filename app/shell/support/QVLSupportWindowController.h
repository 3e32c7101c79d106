#pragma once

#include <QWidget>

namespace orvane {

class QVLSupportViewModel;

/// The window of one support request. Create it with `new`: it deletes itself once it is closed and
/// no send is under way.
class QVLSupportWindowController : public QWidget {
    Q_OBJECT

public:
    explicit QVLSupportWindowController(const QVariantMap& userSettings);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QVLSupportViewModel* m_supportViewModel;
};

} // namespace orvane
