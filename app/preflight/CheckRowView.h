#pragma once

#include "tapekit/checks/Check.h"

#include <QWidget>

class QLabel;

namespace orvane {

class BusySpinner;
class ImageView;
class QVIActionTextField;

/// One line of the preflight screen: a state or a spinner, a title, a message and a remedy.
class CheckRowView : public QWidget {
    Q_OBJECT

public:
    CheckRowView(const QString& title, const QString& objectName);

    /// What the image, or the spinner in its place, stands for.
    CheckState state() const { return m_state; }
    void setState(CheckState state);

    QString message() const;
    QVIActionTextField* remedyLink() const { return m_remedy; }
    void setResult(const QString& message, const std::optional<DownloadInfo>& remedy);

    /// By colour alone: the link of a greyed row still works.
    void setGreyed(bool isGreyed);

private:
    CheckState m_state = CheckState::initial;
    ImageView* m_stateIndicator;
    BusySpinner* m_activityIndicator;
    QLabel* m_title;
    QLabel* m_separator;
    QLabel* m_message;
    QVIActionTextField* m_remedy;
};

} // namespace orvane
