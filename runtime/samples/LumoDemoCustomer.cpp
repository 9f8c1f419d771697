#include "lumo/runtime/samples/LumoDemoCustomer.h"

namespace lumo {

void InitializeLumoDemoCustomerUnit() { PublishSampleSet<TCustomer>(); }

void RegisterLumoDemoCustomer() { RegisterSampleSet<TCustomer>(); }

}  // namespace lumo
