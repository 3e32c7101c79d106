#pragma once

#include <QAbstractButton>

namespace orvane {

/// A borderless button that shows one image at rest and another while it is pressed. Its text is
/// not drawn: it names the button to assistive technology, as the tool tip does without one.
class ImageButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr);

    QIcon image() const { return icon(); }
    void setImage(const QIcon& image);
    /// Without an alternate image, pressing dims the ordinary one.
    QIcon alternateImage() const { return m_alternateImage; }
    void setAlternateImage(const QIcon& image);

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_alternateImage;
};

} // namespace orvane
