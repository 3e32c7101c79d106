#include "tapekit/catalogfs/ReadOnlyView.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    const auto arguments = orvane::CatalogFsArguments::parse({argv + 1, argv + argc});
    if (!arguments) {
        std::fputs("usage: catalogfs [OPTION...] SOURCE MOUNTPOINT\n", stderr);
        return EXIT_FAILURE;
    }
    return orvane::serveReadOnlyView(*arguments);
}
