// The IDE's designer interfaces: the form designer as the editors see it, the menu items of a
// component's context menu, the attributes of property editors, and the demand-load state that
// packages set while they register.
#pragma once

#include <functional>

#include "lumo/platform/rtl/Components.h"
#include "lumo/platform/rtl/Interfaces.h"
#include "lumo/platform/rtl/Sets.h"
#include "lumo/platform/rtl/TypInfo.h"

namespace platform {

using TGetStrProc = std::function<void(const String& S)>;

// The designer of one module (a form or a data module) in the IDE.
class IDesigner : public virtual IInterface {
public:
    static constexpr TGUID IID{0x7F3A51C2, 0x4D1E, 0x4B8A, {0x9C, 0x21, 0x5E, 0x0B, 0x6D, 0x3F, 0x81, 0x44}};

    // Marks the module as changed, so that the IDE saves it.
    virtual void Modified() = 0;
    // The module's root component; null once the module is closed.
    virtual TComponent* GetRoot() = 0;
    // Calls Proc with the name of every named component of the class that TypeData names (a tkClass
    // record) or a descendant: this module's components by their names, then those of the other
    // open modules as "Module.Name".
    virtual void GetComponentNames(PTypeInfo TypeData, const TGetStrProc& Proc) = 0;
    // The component of a plain name in this module, or of a "Module.Name" in any open module; null
    // when there is none.
    virtual TComponent* GetComponent(const String& Name) = 0;

protected:
    ~IDesigner() = default;
};

// One item of a component's context menu, as a component editor's PrepareItem sees it.
class IMenuItem : public virtual IInterface {
public:
    static constexpr TGUID IID{0x2B96C0E4, 0x8A17, 0x4F52, {0xA3, 0x0D, 0x71, 0xC8, 0x19, 0xE2, 0x5B, 0x06}};

    virtual String GetCaption() = 0;
    virtual void SetCaption(const String& Value) = 0;
    virtual bool GetEnabled() = 0;
    virtual void SetEnabled(bool Value) = 0;
    virtual bool GetVisible() = 0;
    virtual void SetVisible(bool Value) = 0;

protected:
    ~IMenuItem() = default;
};

// How the object inspector offers a property: a drop-down list of values, also for several
// selected components, sorted; nested sub-properties; a dialog behind an ellipsis button; no typing.
enum class TPropertyAttribute : Byte { paValueList, paSubProperties, paDialog, paMultiSelect, paSortList, paReadOnly };
using enum TPropertyAttribute;
using TPropertyAttributes = TSet<TPropertyAttribute>;
LUMO_ENUM(TPropertyAttribute, paValueList, paSubProperties, paDialog, paMultiSelect, paSortList, paReadOnly)
LUMO_SET(TPropertyAttributes)

// Whether the IDE may load a package only when one of its components is first used.
enum class TDemandLoadState : Byte { dlEnable, dlDisable };
using enum TDemandLoadState;

// Sets the demand-load state of the package being registered; the host starts with dlEnable.
void ForceDemandLoadState(TDemandLoadState State);
TDemandLoadState GetDemandLoadState();

}  // namespace platform
