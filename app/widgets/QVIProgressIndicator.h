#pragma once

#include "app/drawing/Paint.h"
#include "app/widgets/BackgroundViews.h"

#include <QVariantAnimation>

namespace orvane {

/// The two-level bar of a transfer row: a main bar over a sub-bar over a track, in the colours of a
/// theme. Changes of value slide for a second while the indicator is visible.
class QVIProgressIndicator : public QVIKeyChangingView {
    Q_OBJECT
public:
    enum class Theme {
        Ignore = 1, ///< Keeps the colours of the theme before it.
        Default,
        Success,
        Error,
        Warning,
        Cancel,
    };
    Q_ENUM(Theme)

    explicit QVIProgressIndicator(QWidget* parent = nullptr);

    static bool isValidTheme(Theme theme);
    static QString descriptionForTheme(Theme theme);
    Theme theme() const { return m_theme; }
    void setTheme(Theme theme);

    /// The range is 0 to 100 unless it is changed.
    double minValue() const { return m_minValue; }
    void setMinValue(double value) { m_minValue = value; }
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double value) { m_maxValue = value; }

    void updateWithValue(double value, double subValue, bool animate);
    void resetToDefault();
    /// Resets the indicator, and makes the next update jump to its values.
    void prepareForReuse();

    // The values last handed in, and those that are shown on the way there.
    double doubleValue() const { return m_main.target; }
    double subDoubleValue() const { return m_sub.target; }
    double internalDoubleValue() const { return m_main.shown; }
    double internalSubDoubleValue() const { return m_sub.shown; }

    QRectF progressBarRect() const { return barRect(m_main); }
    QRectF subProgressBarRect() const { return barRect(m_sub); }

    QSize sizeHint() const override;

signals:
    void themeChanged(orvane::QVIProgressIndicator::Theme theme);

protected:
    void draw(Canvas& canvas) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Bar {
        double target = 0;
        double shown = 0;
        QVariantAnimation slide;
    };

    void setGradients(const Gradient& track, const Gradient& main, const Gradient& sub);
    void moveBar(Bar& bar, double value, bool animate);
    QRectF barRect(const Bar& bar) const;

    Bar m_main;
    Bar m_sub;
    Gradient m_trackGradient;
    Gradient m_progressBarGradient;
    Gradient m_subProgressBarGradient;
    Theme m_theme = Theme::Default;
    double m_minValue = 0;
    double m_maxValue = 100;
    bool m_didPrepareForReuse = false;
};

} // namespace orvane
