// Build tool: converts a form file from its text form into the binary form that form resources
// hold. Usage: lumo_form_to_binary INPUT.dfm OUTPUT.bin
#include <cstdio>

#include "lumo/platform/rtl/Filer.h"

using namespace platform;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s INPUT OUTPUT\n", argv[0]);
        return 2;
    }
    try {
        auto text = MakeOwned<TMemoryStream>();
        text->LoadFromFile(argv[1]);
        auto binary = MakeOwned<TMemoryStream>();
        ObjectTextToBinary(text.get(), binary.get());
        binary->SaveToFile(argv[2]);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.Message().c_str());
        return 1;
    }
    return 0;
}
