/*
 * Looks names and integers up by scanning constant tables, and keeps one process-wide list that
 * ties an integer type to its two conversion functions. Registration appends to the list and the
 * finders search it from the back, which is how a later entry shadows an earlier one for the same
 * type.
 */
#include "lumo/platform/rtl/IdentMaps.h"

#include <algorithm>
#include <vector>

#include "lumo/platform/rtl/SysUtils.h"

namespace platform {

namespace {

struct TIntegerConsts {
    PTypeInfo Type;
    TIdentToInt ToInt;
    TIntToIdent ToIdent;
};

// Never destroyed: the unit finalizations that unregister their constants may run after the
// static destructors at exit.
std::vector<TIntegerConsts>& IntegerConsts() {
    static auto& list = *new std::vector<TIntegerConsts>;
    return list;
}

// The result points into the vector, so it is good only until the next registration or removal.
// The callers below copy the function pointer out at once.
const TIntegerConsts* FindConsts(PTypeInfo type) {
    const auto& list = IntegerConsts();
    auto found = std::find_if(list.rbegin(), list.rend(), [type](const TIntegerConsts& c) { return c.Type == type; });
    return found == list.rend() ? nullptr : &*found;
}

}  // namespace

bool IdentToInt(std::string_view Ident, Integer& Int, TIdentMap Map) {
    for (const TIdentMapEntry& entry : Map)
        if (SameText(entry.Name, Ident)) {
            Int = entry.Value;
            return true;
        }
    return false;
}

bool IntToIdent(Integer Int, String& Ident, TIdentMap Map) {
    for (const TIdentMapEntry& entry : Map)
        if (entry.Value == Int) {
            Ident = entry.Name;
            return true;
        }
    return false;
}

void RegisterIntegerConsts(PTypeInfo IntegerType, TIdentToInt IdentToIntFn, TIntToIdent IntToIdentFn) {
    IntegerConsts().push_back({IntegerType, IdentToIntFn, IntToIdentFn});
}

void UnRegisterIntegerConsts(PTypeInfo IntegerType) {
    // Drops each entry of the type, shadowed ones included: after two registrations, one call
    // leaves none, and both finders then return null.
    std::erase_if(IntegerConsts(), [IntegerType](const TIntegerConsts& c) { return c.Type == IntegerType; });
}

TIdentToInt FindIdentToInt(PTypeInfo IntegerType) {
    const TIntegerConsts* consts = FindConsts(IntegerType);
    return consts != nullptr ? consts->ToInt : nullptr;
}

TIntToIdent FindIntToIdent(PTypeInfo IntegerType) {
    const TIntegerConsts* consts = FindConsts(IntegerType);
    return consts != nullptr ? consts->ToIdent : nullptr;
}

}  // namespace platform
