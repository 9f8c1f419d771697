#include "lumo/runtime/samples/LumoDemoOrders.h"

namespace lumo {

void InitializeLumoDemoOrdersUnit() { PublishSampleSet<TOrders>(); }

void RegisterLumoDemoOrders() { RegisterSampleSet<TOrders>(); }

}  // namespace lumo
