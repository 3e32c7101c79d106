#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

namespace orvane {

/// A library that the program links, as the list that the package also carries names it.
struct LinkedLibrary {
    QString name;
    QString licence;
    /// How the names of its shared objects begin; empty for one built in from its headers.
    QStringList sharedObjects;
};

/// The program's name and version, its credits and the libraries that it stands on.
class AboutWindowController : public QWidget {
    Q_OBJECT

public:
    AboutWindowController();

    /// Every library that the program links, in the order of the list.
    static std::vector<LinkedLibrary> linkedLibraries();

private:
    QLayout* makeTexts();
    QLayout* makeAcknowledgements();
};

} // namespace orvane
