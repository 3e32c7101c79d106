#pragma once

#include <QWidget>

namespace orvane {

class Canvas;

/// A widget whose look is one drawing over its whole bounds.
class DrawingView : public QWidget {
    Q_OBJECT
public:
    explicit DrawingView(QWidget* parent = nullptr);

protected:
    virtual void draw(Canvas& canvas) = 0;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvane
