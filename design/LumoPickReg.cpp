/*
 * Registers two pick classes on the page the sample datasets use too.
 */
#include "lumo/design/LumoPickReg.h"

#include "lumo/runtime/samples/LumoPick.h"

namespace lumo {

using namespace platform;

void RegisterLumoPickReg() { RegisterComponents("LumoDemo", {TLumoPickList::ClassInfo(), TLumoPickText::ClassInfo()}); }

}  // namespace lumo
