// Sample business class TParts: parts, with its typed list, providers and datasets.
#pragma once

#include "lumo/runtime/samples/LumoSampleClasses.h"

namespace lumo {

#define LUMO_PARTS_PROPERTIES(Property)   \
    Property(Double, PartNo)              \
    Property(Double, VendorNo)            \
    Property(WideString, Description, 30) \
    Property(Double, OnHand)              \
    Property(Double, OnOrder)             \
    Property(Double, Cost)                \
    Property(Double, ListPrice)
LUMO_SAMPLE_CLASS(Parts, LUMO_PARTS_PROPERTIES)
LUMO_SAMPLE_LIST(Parts)
LUMO_SAMPLE_DATASETS(Parts)
#undef LUMO_PARTS_PROPERTIES

// The unit's initialization: publishes the classes.
void InitializeLumoDemoPartsUnit();
// The unit's Register procedure: puts its five components on the palette page "LumoDemo".
void RegisterLumoDemoParts();

}  // namespace lumo
