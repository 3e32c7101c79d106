#pragma once

#include <QBasicTimer>
#include <QWidget>

namespace orvane {

/// A small turning ring for work of unknown length, 16 points unless it is given another size.
/// While stopped it draws nothing but keeps its place; while hidden it costs nothing.
class BusySpinner : public QWidget {
    Q_OBJECT
public:
    explicit BusySpinner(QWidget* parent = nullptr);

    bool isAnimating() const { return m_animating; }
    void setAnimating(bool animating);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void runTimer(bool run);

    QBasicTimer m_timer;
    bool m_animating = false;
    int m_angle = 0;
};

} // namespace orvane
