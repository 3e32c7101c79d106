#pragma once

#include <QLabel>

namespace orvane {

/// One line of plain text that shortens itself to the room it is given; text() stays whole. Told
/// to, it shows the whole text instead, over as many lines as that takes.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(Qt::TextElideMode mode = Qt::ElideMiddle, QWidget* parent = nullptr);

    void setShowsWholeText(bool showsWholeText);
    bool showsWholeText() const { return wordWrap(); }

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Qt::TextElideMode m_mode;
};

} // namespace orvane
