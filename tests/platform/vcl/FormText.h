// Form files in their text form, for the tests that write a component and read it back.
#pragma once

#include "lumo/platform/rtl/Filer.h"

namespace platform::test {

inline String FormText(TComponent* root) {
    auto binary = MakeOwned<TMemoryStream>();
    WriteComponent(binary.get(), root);
    binary->SetPosition(0);
    auto text = MakeOwned<TStringStream>(String());
    ObjectBinaryToText(binary.get(), text.get());
    return text->GetDataString();
}

inline void ReadFormText(const String& text, TComponent* root) {
    auto source = MakeOwned<TStringStream>(text);
    auto binary = MakeOwned<TMemoryStream>();
    ObjectTextToBinary(source.get(), binary.get());
    binary->SetPosition(0);
    ReadComponent(binary.get(), root);
}

}  // namespace platform::test
