#pragma once

#include "app/widgets/RibbonViews.h"

namespace orvane {

class QVIInfoRibbonButtonCell;

/// The strip under the toolbar that names an alpha build. It has no height until it slides in.
class InfoRibbon : public QVIInfoRibbonView {
    Q_OBJECT

public:
    InfoRibbon();

    void slideInWithTitle(const QString& title);

signals:
    void clicked();

private:
    QVIInfoRibbonButtonCell* m_infoRibbonButtonCell;
};

} // namespace orvane
