// Sample business class TOrders: orders, with its typed list, providers and datasets.
#pragma once

#include "lumo/runtime/samples/LumoSampleClasses.h"

namespace lumo {

#define LUMO_ORDERS_PROPERTIES(Property)    \
    Property(Double, OrderNo)               \
    Property(Double, CustNo)                \
    Property(TDate, SaleDate)               \
    Property(TDate, ShipDate)               \
    Property(Integer, EmpNo)                \
    Property(WideString, ShipToContact, 20) \
    Property(WideString, ShipToAddr1, 30)   \
    Property(WideString, ShipToAddr2, 30)   \
    Property(WideString, ShipToCity, 15)    \
    Property(WideString, ShipToState, 20)   \
    Property(WideString, ShipToZip, 10)     \
    Property(WideString, ShipToCountry, 20) \
    Property(WideString, ShipToPhone, 15)   \
    Property(WideString, ShipVIA, 7)        \
    Property(WideString, PO, 15)            \
    Property(WideString, Terms, 6)          \
    Property(WideString, PaymentMethod, 7)  \
    Property(Double, ItemsTotal)            \
    Property(Double, TaxRate)               \
    Property(Double, Freight)               \
    Property(Double, AmountPaid)
LUMO_SAMPLE_CLASS(Orders, LUMO_ORDERS_PROPERTIES)
LUMO_SAMPLE_LIST(Orders)
LUMO_SAMPLE_DATASETS(Orders)
#undef LUMO_ORDERS_PROPERTIES

// The unit's initialization: publishes the classes.
void InitializeLumoDemoOrdersUnit();
// The unit's Register procedure: puts its five components on the palette page "LumoDemo".
void RegisterLumoDemoOrders();

}  // namespace lumo
