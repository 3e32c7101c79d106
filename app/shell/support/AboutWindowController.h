#pragma once

#include <QWidget>

namespace orvane {

/// The program's name and version, its credits and the libraries that it stands on.
class AboutWindowController : public QWidget {
    Q_OBJECT

public:
    AboutWindowController();

private:
    QLayout* makeTexts();
    QLayout* makeAcknowledgements();
};

} // namespace orvane
