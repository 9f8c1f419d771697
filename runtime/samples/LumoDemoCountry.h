// Sample business class TCountry: countries of the world, with its typed list, providers and datasets.
#pragma once

#include "lumo/runtime/samples/LumoSampleClasses.h"

namespace lumo {

#define LUMO_COUNTRY_PROPERTIES(Property) \
    Property(WideString, Name, 24)        \
    Property(WideString, Capital, 24)     \
    Property(WideString, Continent, 24)   \
    Property(Double, Area)                \
    Property(Double, Population)
LUMO_SAMPLE_CLASS(Country, LUMO_COUNTRY_PROPERTIES)
LUMO_SAMPLE_LIST(Country)
LUMO_SAMPLE_DATASETS(Country)
#undef LUMO_COUNTRY_PROPERTIES

// The unit's initialization: publishes the classes.
void InitializeLumoDemoCountryUnit();
// The unit's Register procedure: puts its five components on the palette page "LumoDemo".
void RegisterLumoDemoCountry();

}  // namespace lumo
