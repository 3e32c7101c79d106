// Writes a tape's catalogue as a mount or an archive does until the moment that it is given, where
// it is killed, for the tests of a kill: a process with threads cannot fork one that makes threads
// of its own, as ThreadSanitizer says, so it is started afresh.
//
//     write-until-killed CATALOGUE-ROOT TAPE-FOLDER rewrite|update MOMENT
//
// MOMENT is the number of the element at which it is killed, "into-history" (a mount's rewrite is
// killed once the new catalogue is in place, before the old one moves into the history) or
// "between-renames" (the exchange of folders is refused, and the kill comes between the renames
// that then swap them).

#include "tapekit/catalog/CatalogFaults.h"
#include "tapekit/catalog/CatalogPreferences.h"
#include "tapekit/catalog/CatalogSnapshot.h"
#include "tapekit/catalog/TapeCatalog.h"
#include "tapekit/content/QVTLTOTapeContentEnumerator.h"

#include <QCoreApplication>

#include <csignal>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace orvane;
    namespace faults = catalog::faults;

    const QCoreApplication application(argc, argv);
    const std::vector<std::string> arguments(argv, argv + argc);
    if (arguments.size() != 5)
        return 2;
    setCatalogLocation(arguments[1]);
    const auto tree = QVTLTOTapeContentEnumerator(arguments[2], {}, {}, {}).readTree();
    if (catalogLocation() != arguments[1] || !tree)
        return 2;
    const QVTLTFSFileItem& root = **tree;

    catalog::TapeCatalogs catalogs;
    catalog::TapeCatalog& catalogue = catalogs.forTape({.name = "Demo", .barcode = "SIM001"});
    const auto kill = [] { std::raise(SIGKILL); };
    const std::string& moment = arguments[4];
    if (moment == "into-history")
        catalogs.faults().inject({.write = faults::Write::IntoHistory, .meanwhile = kill});
    else if (moment == "between-renames")
        catalogs.faults().inject(
            {{.write = faults::Write::Exchange, .error = EINVAL},
             {.write = faults::Write::PutInPlace, .error = 0, .meanwhile = kill}});
    else
        catalogs.faults().inject(
            {.write = faults::Write::Element, .at = std::stoul(moment), .meanwhile = kill});
    if (arguments[3] == "rewrite")
        std::ignore = catalogue.rewrite(catalog::CatalogSnapshot(root), {}); // the kill is all
    else
        std::ignore = catalogue.update(root, {root.path()}, {}, {});
    return 0;
}
