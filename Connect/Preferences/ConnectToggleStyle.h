#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

namespace orvane {

/// The pane's switch: a pill with a sliding knob and caption. A click only asks for the other
/// state; it shows once the owner calls setChecked().
class ConnectToggleStyle : public QAbstractButton {
    Q_OBJECT

public:
    explicit ConnectToggleStyle(QWidget* parent = nullptr);

signals:
    void changeRequested(bool isOn);

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void slide(bool isOn);

    QVariantAnimation m_slide;
    qreal m_side = -1; // From -1 for off to 1 for on.
};

} // namespace orvane
