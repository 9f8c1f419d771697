/*
 * Lists a data module's owned components that have no parent, after whatever the base class
 * reports, but only when the module is the root.
 */
#include "lumo/platform/rtl/DataModule.h"

namespace platform {

void TDataModule::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    inherited::GetChildren(Proc, Root);
    if (Root != this) return;
    for (Integer i = 0; i < GetComponentCount(); ++i)
        if (TComponent* component = GetComponents(i); !component->HasParent()) Proc(component);
}

void InitializeDataModules() { RegisterClass(TDataModule::ClassInfo()); }

}  // namespace platform
