#pragma once

#include <QPointer>
#include <QStackedWidget>

namespace orvane {

/// The way in which the views move.
enum class Slide { none, left, right, up, down };

/// Shows one view at a time. The new view is in place, and takes input, at once: the slide is only
/// a picture that plays above it.
class SlidingStack : public QStackedWidget {
    Q_OBJECT

public:
    using QStackedWidget::QStackedWidget;

    /// Takes over a view that it does not hold yet.
    void slideTo(QWidget* view, Slide slide);

    bool isSliding() const { return !m_picture.isNull(); }

private:
    QPointer<QWidget> m_picture;
};

} // namespace orvane
