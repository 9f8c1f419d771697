// Sample business class TCustomer: customers, with its typed list, providers and datasets.
#pragma once

#include "lumo/runtime/samples/LumoSampleClasses.h"

namespace lumo {

#define LUMO_CUSTOMER_PROPERTIES(Property) \
    Property(Double, CustNo)               \
    Property(WideString, Company, 30)      \
    Property(WideString, Addr1, 30)        \
    Property(WideString, Addr2, 30)        \
    Property(WideString, City, 15)         \
    Property(WideString, State, 20)        \
    Property(WideString, Zip, 10)          \
    Property(WideString, Country, 20)      \
    Property(WideString, Phone, 15)        \
    Property(WideString, FAX, 15)          \
    Property(Double, TaxRate)              \
    Property(WideString, Contact, 20)      \
    Property(TDate, LastInvoiceDate)       \
    Property(Integer, RowLevel)            \
    Property(String, RowOrder)             \
    Property(Integer, RowState)
LUMO_SAMPLE_CLASS(Customer, LUMO_CUSTOMER_PROPERTIES)
LUMO_SAMPLE_LIST(Customer)
LUMO_SAMPLE_DATASETS(Customer)
#undef LUMO_CUSTOMER_PROPERTIES

// The unit's initialization: publishes the classes.
void InitializeLumoDemoCustomerUnit();
// The unit's Register procedure: puts its five components on the palette page "LumoDemo".
void RegisterLumoDemoCustomer();

}  // namespace lumo
