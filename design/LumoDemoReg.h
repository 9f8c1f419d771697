// Puts the sample datasets and providers of LumoDemo on the palette.
#pragma once

namespace lumo {

// Page "LumoDemo": the children's and the employees' list, array and table datasets with their
// list and array providers.
void RegisterLumoDemoReg();

}  // namespace lumo
