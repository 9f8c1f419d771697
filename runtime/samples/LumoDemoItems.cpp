#include "lumo/runtime/samples/LumoDemoItems.h"

namespace lumo {

void InitializeLumoDemoItemsUnit() { PublishSampleSet<TItems>(); }

void RegisterLumoDemoItems() { RegisterSampleSet<TItems>(); }

}  // namespace lumo
