#pragma once

#include <QAbstractButton>

namespace orvane {

class Canvas;

/// A flat button with a centred title. Subclasses choose the bezel and the title's colour.
class ButtonCell : public QAbstractButton {
    Q_OBJECT
public:
    explicit ButtonCell(QWidget* parent = nullptr);
    explicit ButtonCell(const QString& title, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    /// Draws what lies behind the title; by default there is no bezel.
    virtual void drawBezel(Canvas&) const {}
    virtual QColor titleColor() const = 0;
    void paintEvent(QPaintEvent* event) override;
};

/// The large square-cornered button that adds a transfer.
class QVIBigButtonCell : public ButtonCell {
    Q_OBJECT
public:
    using ButtonCell::ButtonCell;
    QSize sizeHint() const override;

protected:
    void drawBezel(Canvas& canvas) const override;
    QColor titleColor() const override;
};

/// A translucent black button that turns solid while it is pressed.
class QVCHoverButtonCell : public ButtonCell {
    Q_OBJECT
public:
    using ButtonCell::ButtonCell;

protected:
    void drawBezel(Canvas& canvas) const override;
    QColor titleColor() const override;
};

/// A quiet dark button whose grey title darkens while it is pressed.
class QVLButtonCell : public ButtonCell {
    Q_OBJECT
public:
    using ButtonCell::ButtonCell;

protected:
    void drawBezel(Canvas& canvas) const override;
    QColor titleColor() const override;
};

/// The clickable title of the information ribbon, white in every state.
class QVIInfoRibbonButtonCell : public ButtonCell {
    Q_OBJECT
public:
    using ButtonCell::ButtonCell;

protected:
    QColor titleColor() const override;
};

} // namespace orvane
