/*
 * Puts the list datasets and providers on the LumoData palette page and attaches their editors.
 * RegisterLumoListReg makes the connections; afterwards the IDE creates the editor classes itself
 * as components and properties are selected.
 */
#include "lumo/design/LumoListReg.h"

#include "lumo/design/IDEDataDlg.h"
#include "lumo/runtime/list/LumoList.h"

namespace lumo {

using namespace platform;

void TLumoListPropNameProperty::GetValueList(TStrings* List) {
    // With nothing selected, GetComponent(0) has no component to return.
    if (GetPropCount() == 0) return;
    // GetListPropNames adds the candidates straight to List, which the base class's GetValues then
    // hands to the IDE.
    if (auto* dataList = As<TLumoCustomDataList>(GetComponent(0))) dataList->GetListPropNames(List);
}

void TLumoDataProviderEditor::Edit() { ShowAboutForm(); }
// The index is ignored, as in GetVerb, because GetVerbCount reports a single verb.
void TLumoDataProviderEditor::ExecuteVerb(Integer) { ShowAboutForm(); }
String TLumoDataProviderEditor::GetVerb(Integer) { return LumoProductName; }

void RegisterLumoListReg() {
    const String page = "LumoData";
    RegisterComponents(page, {TLumoDataSet::ClassInfo(), TLumoDataList::ClassInfo()});
    RegisterComponents(page, {TLumoList::ClassInfo(), TLumoArray::ClassInfo(), TLumoTable::ClassInfo(),
                              TLumoObject::ClassInfo(), TLumoCollection::ClassInfo()});
    RegisterComponents(page, {TLumoListProvider::ClassInfo(), TLumoArrayProvider::ClassInfo(),
                              TLumoObjectProvider::ClassInfo(), TLumoCollectionProvider::ClassInfo()});
    RegisterComponents(page, {TLumoStringListProvider::ClassInfo(), TLumoValuesListProvider::ClassInfo(),
                              TLumoWideStringListProvider::ClassInfo(), TLumoWideValuesListProvider::ClassInfo()});
    RegisterComponents(page, {TLumoFieldsProvider::ClassInfo(), TLumoFieldListProvider::ClassInfo(),
                              TLumoFieldDefsProvider::ClassInfo(), TLumoFieldDefListProvider::ClassInfo()});
    RegisterComponents(page, {TLumoControlsProvider::ClassInfo(), TLumoComponentsProvider::ClassInfo(),
                              TLumoScreenFormsProvider::ClassInfo()});
    // Registered for the base class of the providers, so that one call covers its descendants.
    RegisterComponentEditor(TLumoCustomDataProvider::ClassInfo(), TLumoDataProviderEditor::ClassInfo());
    RegisterPropertyEditor(TypeInfo<String>(), TLumoCustomDataList::ClassInfo(), "ListPropName",
                           TLumoListPropNameProperty::ClassInfo());
    // Uses the IDE's plain class property editor, not one of this library; it is matched by the
    // property's type, class and name together.
    RegisterPropertyEditor(TypeInfo<TLumoCustomDataProvider*>(), TLumoCommonDataSet::ClassInfo(), "DataProvider",
                           TClassProperty::ClassInfo());
}

}  // namespace lumo
