#pragma once

#include "app/widgets/DrawingView.h"

namespace orvane {

/// The corner ribbon that marks an alpha or a beta build; any other release shows nothing.
class QVIReleaseRibbonView : public DrawingView {
    Q_OBJECT
public:
    /// `releaseType` is the session's: "Alpha", "Beta" or "Release".
    explicit QVIReleaseRibbonView(QString releaseType, QWidget* parent = nullptr);

protected:
    void draw(Canvas& canvas) override;

private:
    QString m_releaseType;
};

/// The blue strip under the toolbar, which holds a QVIInfoRibbonButtonCell.
class QVIInfoRibbonView : public DrawingView {
    Q_OBJECT
public:
    using DrawingView::DrawingView;

protected:
    void draw(Canvas& canvas) override;
};

} // namespace orvane
