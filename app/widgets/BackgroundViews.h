#pragma once

#include "app/widgets/DrawingView.h"

namespace orvane {

/// A view that is redrawn whenever the focus moves from one window to another.
class QVIKeyChangingView : public DrawingView {
    Q_OBJECT
public:
    explicit QVIKeyChangingView(QWidget* parent = nullptr);
};

/// The gradient behind the main window's toolbar.
class QVIToolbarView : public QVIKeyChangingView {
    Q_OBJECT
public:
    using QVIKeyChangingView::QVIKeyChangingView;

protected:
    void draw(Canvas& canvas) override;
};

/// The lighter window background, of the shared interface kit.
class QVIWindowBackgroundView : public DrawingView {
    Q_OBJECT
public:
    using DrawingView::DrawingView;

protected:
    void draw(Canvas& canvas) override;
};

/// The main window's background.
class QVCBackgroundView : public DrawingView {
    Q_OBJECT
public:
    using DrawingView::DrawingView;

protected:
    void draw(Canvas& canvas) override;
};

/// The translucent dark panel behind the pairing code.
class QVIAccessCodeBackgroundView : public DrawingView {
    Q_OBJECT
public:
    using DrawingView::DrawingView;

protected:
    void draw(Canvas& canvas) override;
};

} // namespace orvane
