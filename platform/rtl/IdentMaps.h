// Integer constants by name: tables that map identifiers to integers, and the process-wide list
// of those conversions per integer type, which form streaming uses to write a TColor as clRed.
#pragma once

#include <span>
#include <string_view>

#include "lumo/platform/rtl/System.h"
#include "lumo/platform/rtl/TypInfo.h"

namespace platform {

struct TIdentMapEntry {
    Integer Value;
    const char* Name;
};
using TIdentMap = std::span<const TIdentMapEntry>;

// The value of the entry named Ident (without case); false, with Int untouched, when none is.
bool IdentToInt(std::string_view Ident, Integer& Int, TIdentMap Map);
// The name of the first entry of value Int; false, with Ident untouched, when none has it.
bool IntToIdent(Integer Int, String& Ident, TIdentMap Map);

using TIdentToInt = bool (*)(std::string_view Ident, Integer& Int);
using TIntToIdent = bool (*)(Integer Int, String& Ident);

// Makes the conversions of an integer type known to form streaming (the newest registration of a
// type wins). A library registers its types when it loads and unregisters them when it unloads.
void RegisterIntegerConsts(PTypeInfo IntegerType, TIdentToInt IdentToIntFn, TIntToIdent IntToIdentFn);
void UnRegisterIntegerConsts(PTypeInfo IntegerType);
// The registered conversions of the type; null when it has none.
TIdentToInt FindIdentToInt(PTypeInfo IntegerType);
TIntToIdent FindIntToIdent(PTypeInfo IntegerType);

}  // namespace platform
