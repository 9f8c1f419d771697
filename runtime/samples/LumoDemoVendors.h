// Sample business class TVendors: vendors, with its typed list, providers and datasets.
#pragma once

#include "lumo/runtime/samples/LumoSampleClasses.h"

namespace lumo {

#define LUMO_VENDORS_PROPERTIES(Property) \
    Property(Double, VendorNo)            \
    Property(WideString, VendorName, 30)  \
    Property(WideString, Address1, 30)    \
    Property(WideString, Address2, 30)    \
    Property(WideString, City, 20)        \
    Property(WideString, State, 20)       \
    Property(WideString, Zip, 10)         \
    Property(WideString, Country, 15)     \
    Property(WideString, Phone, 15)       \
    Property(WideString, FAX, 15)         \
    Property(Boolean, Preferred)
LUMO_SAMPLE_CLASS(Vendors, LUMO_VENDORS_PROPERTIES)
LUMO_SAMPLE_LIST(Vendors)
LUMO_SAMPLE_DATASETS(Vendors)
#undef LUMO_VENDORS_PROPERTIES

// The unit's initialization: publishes the classes.
void InitializeLumoDemoVendorsUnit();
// The unit's Register procedure: puts its five components on the palette page "LumoDemo".
void RegisterLumoDemoVendors();

}  // namespace lumo
