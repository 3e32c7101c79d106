#pragma once

#include "app/widgets/DrawingView.h"

namespace orvane {

/// The wordmark of a drive vendor.
class LogoView : public DrawingView {
    Q_OBJECT
protected:
    using Drawing = void (*)(Canvas&, const QRectF&);

    LogoView(const QString& vendor, Drawing drawing, QWidget* parent);
    void draw(Canvas& canvas) override;

private:
    Drawing m_drawing;
};

class QVLTarnbyLogoView : public LogoView {
    Q_OBJECT
public:
    explicit QVLTarnbyLogoView(QWidget* parent = nullptr);
};

class QVLCorvaleLogoView : public LogoView {
    Q_OBJECT
public:
    explicit QVLCorvaleLogoView(QWidget* parent = nullptr);
};

class QVLFenmarkLogoView : public LogoView {
    Q_OBJECT
public:
    explicit QVLFenmarkLogoView(QWidget* parent = nullptr);
};

} // namespace orvane
