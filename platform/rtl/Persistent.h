// Objects that can copy themselves from one another and stream their properties.
#pragma once

#include "lumo/platform/rtl/System.h"

namespace platform {

class TFiler;

class TPersistent : public TObject {
    LUMO_CLASS(TPersistent, TObject)
public:
    // Copies Source into this object; the base asks Source->AssignTo(this), whose base raises the
    // platform's assign error ("Cannot assign a %s to a %s").
    virtual void Assign(TPersistent* Source);
    virtual String GetNamePath();

    // Called by form streaming to add properties that have no published property behind them.
    virtual void DefineProperties(TFiler*) {}
    virtual TPersistent* GetOwner() { return nullptr; }

protected:
    virtual void AssignTo(TPersistent* Dest);
};

using TPersistentClass = TClass;

}  // namespace platform
