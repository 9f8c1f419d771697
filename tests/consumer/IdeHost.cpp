// A user's own IDE host: loads the design-time package given as argument and prints its
// description and the number of components on each palette page.
#include <lumo/platform/ide/DesignIntf.h>
#include <lumo/platform/ide/PackageHost.h>

#include <cstdio>

using namespace platform;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PACKAGE\n", argv[0]);
        return 2;
    }
    try {
        auto host = MakeOwned<TPackageHost>();
        TDesignPackage* package = host->LoadPackage(argv[1]);
        std::printf("%s\n", package->GetDescription().c_str());
        for (const String& page : GetPalettePages())
            std::printf("%s %zu\n", page.c_str(), GetPaletteClasses(page).size());
    } catch (const Exception& E) {
        std::fprintf(stderr, "%s\n", E.Message().c_str());
        return 1;
    }
}
