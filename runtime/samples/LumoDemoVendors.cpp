#include "lumo/runtime/samples/LumoDemoVendors.h"

namespace lumo {

void InitializeLumoDemoVendorsUnit() { PublishSampleSet<TVendors>(); }

void RegisterLumoDemoVendors() { RegisterSampleSet<TVendors>(); }

}  // namespace lumo
