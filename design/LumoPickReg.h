// Puts the pick lists on the palette.
#pragma once

namespace lumo {

// Page "LumoDemo": TLumoPickList, TLumoPickText.
void RegisterLumoPickReg();

}  // namespace lumo
