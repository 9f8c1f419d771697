#include "lumo/runtime/samples/LumoDemoTreeItem.h"

namespace lumo {

void InitializeLumoDemoTreeItemUnit() { PublishSampleSet<TTreeItem>(); }

void RegisterLumoDemoTreeItem() { RegisterSampleSet<TTreeItem>(); }

}  // namespace lumo
