#pragma once

#include <QWidget>

class QLabel;

namespace orvane {

class QVIActionTextField;

/// A spinner above a line of text and a hint, for a screen that waits for its content.
class QVLLoadingView : public QWidget {
    Q_OBJECT

public:
    explicit QVLLoadingView(QWidget* parent = nullptr);

    QLabel* loadingLabel() const { return m_loadingLabel; }
    QVIActionTextField* loadingDescription() const { return m_loadingDescription; }

private:
    QLabel* m_loadingLabel;
    QVIActionTextField* m_loadingDescription;
};

} // namespace orvane
