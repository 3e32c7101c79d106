#pragma once

#include "app/widgets/TargetAction.h"

#include <QLabel>

namespace orvane {

/// A plain-text label that acts as a link while it has a target: it shows the pointing hand, and a
/// click, Space or Return runs the action.
class QVIActionTextField : public QLabel {
    Q_OBJECT
public:
    explicit QVIActionTextField(QWidget* parent = nullptr);

    /// The target is held weakly; a null target makes this an ordinary label again.
    void setTarget(QObject* target, std::function<void()> action = {});

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TargetAction m_link;
    QMetaObject::Connection m_targetWatch;
};

} // namespace orvane
