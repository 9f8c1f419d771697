#include "lumo/runtime/samples/LumoDemoCountry.h"

namespace lumo {

void InitializeLumoDemoCountryUnit() { PublishSampleSet<TCountry>(); }

void RegisterLumoDemoCountry() { RegisterSampleSet<TCountry>(); }

}  // namespace lumo
