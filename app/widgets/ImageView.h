#pragma once

#include <QIcon>
#include <QWidget>

namespace orvane {

/// Shows an image of the kits or the artwork, centred and crisp at any scale. It asks for the
/// image's own size, shrinks the image where there is less room, and dims it while disabled.
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);
    explicit ImageView(const QIcon& image, QWidget* parent = nullptr);

    QIcon image() const { return m_image; }
    void setImage(const QIcon& image);
    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_image;
    qreal m_opacity = 1;
};

/// Paints `image` in the middle of `widget`, at its own size or smaller.
void paintCentredImage(QWidget* widget, const QIcon& image, qreal opacity = 1);

} // namespace orvane
