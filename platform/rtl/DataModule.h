// Data modules: the root of a module that holds only non-visual components, streamed with them.
#pragma once

#include "lumo/platform/rtl/Components.h"

namespace platform {

class TDataModule : public TComponent {
    LUMO_CLASS(TDataModule, TComponent)
public:
    // As the root, the owned components that have no parent of their own (fields go with their
    // dataset).
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
};

// The unit's initialization: registers TDataModule for form streaming.
void InitializeDataModules();

}  // namespace platform
