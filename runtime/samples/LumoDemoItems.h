// Sample business class TItems: the items of orders, with its typed list, providers and datasets.
#pragma once

#include "lumo/runtime/samples/LumoSampleClasses.h"

namespace lumo {

#define LUMO_ITEMS_PROPERTIES(Property) \
    Property(Double, OrderNo)           \
    Property(Double, ItemNo)            \
    Property(Double, PartNo)            \
    Property(Integer, Qty)              \
    Property(Double, Discount)
LUMO_SAMPLE_CLASS(Items, LUMO_ITEMS_PROPERTIES)
LUMO_SAMPLE_LIST(Items)
LUMO_SAMPLE_DATASETS(Items)
#undef LUMO_ITEMS_PROPERTIES

// The unit's initialization: publishes the classes.
void InitializeLumoDemoItemsUnit();
// The unit's Register procedure: puts its five components on the palette page "LumoDemo".
void RegisterLumoDemoItems();

}  // namespace lumo
