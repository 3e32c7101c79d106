// Writes a tape's catalogue as a mount or an archive does until the fault that it is given ends
// it as a kill would, for the tests of a kill: a process with threads cannot fork one that makes
// threads of its own, as ThreadSanitizer says, so it is started afresh.
//
//     write-until-killed CATALOGUE-ROOT TAPE-FOLDER rewrite|update ELEMENT

#include "tapekit/catalog/CatalogFaults.h"
#include "tapekit/catalog/CatalogPreferences.h"
#include "tapekit/catalog/CatalogSnapshot.h"
#include "tapekit/catalog/TapeCatalog.h"
#include "tapekit/content/QVTLTOTapeContentEnumerator.h"

#include <QCoreApplication>

#include <string>
#include <string_view>

int main(int argc, char** argv)
{
    using namespace orvane;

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
    catalog::faults::inject(
        {.write = catalog::faults::Write::Element, .at = std::stoul(arguments[4]), .kill = true});
    if (arguments[3] == "rewrite")
        std::ignore = catalogue.rewrite(catalog::CatalogSnapshot(root), {}); // the kill is all
    else
        std::ignore = catalogue.update(root, {root.path()}, {}, {});
    return 0;
}
