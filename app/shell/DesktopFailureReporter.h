#pragma once

#include "platform/Desktop.h"

#include <QObject>
#include <QPointer>
#include <QSet>

class QWidget;

namespace orvane {

/// Tells the user, and the console, when the desktop could not open a file, a folder or a page, and
/// where it is, so that it can be opened by hand. The application delegate owns it for the whole
/// run; it lives on the main thread.
class DesktopFailureReporter : public QObject {
    Q_OBJECT

public:
    /// The alert goes onto the active window, else onto `mainWindow`.
    explicit DesktopFailureReporter(QWidget& mainWindow);
    ~DesktopFailureReporter() override;

private:
    void report(const desktop::Failure& failure);

    QWidget& m_mainWindow;
    QSet<QString> m_shownTargets; ///< One alert at a time for each path or address.
};

} // namespace orvane
