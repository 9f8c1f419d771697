#include "lumo/runtime/samples/LumoDemoParts.h"

namespace lumo {

void InitializeLumoDemoPartsUnit() { PublishSampleSet<TParts>(); }

void RegisterLumoDemoParts() { RegisterSampleSet<TParts>(); }

}  // namespace lumo
