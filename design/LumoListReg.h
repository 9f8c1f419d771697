// The design-time side of the provider-bound datasets and the providers: their palette entries,
// the provider component editor and the editor of a data list's path.
#pragma once

#include "lumo/design/LumoDataReg.h"
#include "lumo/platform/ide/DesignEditors.h"

namespace lumo {

// ListPropName offers the candidate paths of the first selected data list.
class TLumoListPropNameProperty : public TLumoValueListProperty {
    LUMO_CLASS(TLumoListPropNameProperty, TLumoValueListProperty)
public:
    // EInvalidCast when the first selected component is no TLumoCustomDataList.
    void GetValueList(platform::TStrings* List) override;
};

// One verb, the about box, which double-click shows too.
class TLumoDataProviderEditor : public platform::TDefaultEditor {
    LUMO_CLASS(TLumoDataProviderEditor, platform::TDefaultEditor)
public:
    void Edit() override;
    void ExecuteVerb(platform::Integer Index) override;
    platform::String GetVerb(platform::Integer Index) override;
    platform::Integer GetVerbCount() override { return 1; }
};

void RegisterLumoListReg();

}  // namespace lumo
