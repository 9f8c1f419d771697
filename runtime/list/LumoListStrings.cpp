// The string-list providers: the lines of a string list as rows, name-value lines as two fields,
// and the objects beside the lines as the items of an item class.
#include "lumo/runtime/list/LumoList.h"

using namespace platform;

namespace lumo {

// ---- TLumoCommonListProvider ---------------------------------------------------------------------

void TLumoCommonListProvider::Create(TComponent* AOwner) {
    inherited::Create(AOwner);
    FItemFieldName = DefaultItemFieldName();
    FItemFieldSize = DefaultItemFieldSize();
    FValueFieldName = DefaultValueFieldName();
    FValueFieldSize = DefaultValueFieldSize();
}

// ---- TLumoStringsProviderOf ----------------------------------------------------------------------

template <class S>
bool TLumoStringsProviderOf<S>::GetOwnsObjects() const {
    auto* list = GetInstance();
    return Is<TOwningList>(list) ? static_cast<TOwningList*>(list)->GetOwnsObjects() : FOwnsObjects;
}

template <class S>
bool TLumoStringsProviderOf<S>::IsOwnsObjectsStored() const {
    return !Is<TOwningList>(GetInstance()) && FOwnsObjects;
}

template <class S>
void TLumoStringsProviderOf<S>::AddTextFieldDef(TFieldDefs* FieldDefs, const String& Name, Integer Size,
                                                Integer Position) {
    FieldDefs->Add(Name, TextFieldType, Size)->SetIndex(Position);
}

template <class S>
typename TLumoStringsProviderOf<S>::TText TLumoStringsProviderOf<S>::ValueText(const Variant& Value) {
    if constexpr (std::is_same_v<TText, WideString>)
        return Value.AsWideString();
    else
        return Value.AsString();
}

template <class S>
void TLumoStringsProviderOf<S>::AddFieldDefs(TFieldDefs* FieldDefs) {
    inherited::AddFieldDefs(FieldDefs);
    if (FPivotTable) return;
    AddTextFieldDef(FieldDefs, FItemFieldName, FItemFieldSize, ExtraFieldCount());
}

template <class S>
void TLumoStringsProviderOf<S>::GetFieldData(Integer Index, TField* Field, Variant& Value) {
    TText buffer;
    if (!FPivotTable && IsItemField(Field))
        Value = TextValue(GetInstance()->GetStringView(Index, buffer));
    else
        inherited::GetFieldData(Index, Field, Value);
}

template <class S>
void TLumoStringsProviderOf<S>::SetFieldData(Integer Index, TField* Field, const Variant& Value) {
    if (!FPivotTable && IsItemField(Field))
        GetInstance()->SetStrings(Index, ValueText(Value));
    else
        inherited::SetFieldData(Index, Field, Value);
}

template <class S>
void TLumoStringsProviderOf<S>::InsertItem(Integer Index) {
    if (FPivotTable) Abort();
    if (FItemClass == nullptr) {
        GetInstance()->Insert(Index, TText());
        return;
    }
    if (!GetOwnsObjects()) Abort();
    TOwned<TObject> item(CreateItem());
    GetInstance()->InsertObject(Index, TText(), item.get());
    item.release();
}

// An owning string list frees the object of a deleted line itself.
template <class S>
void TLumoStringsProviderOf<S>::DeleteItem(Integer Index) {
    if (FPivotTable) Abort();
    S* list = GetInstance();
    if (FItemClass == nullptr || !GetOwnsObjects() || Is<TOwningList>(list)) {
        list->Delete(Index);
        return;
    }
    TObject* item = list->GetObjects(Index);
    list->Delete(Index);
    if (item != nullptr) item->Free();
}

template class TLumoStringsProviderOf<TStrings>;
template class TLumoStringsProviderOf<TWideStrings>;

// ---- TLumoValuesProviderOf -----------------------------------------------------------------------

template <class Base>
void TLumoValuesProviderOf<Base>::AddFieldDefs(TFieldDefs* FieldDefs) {
    inherited::AddFieldDefs(FieldDefs);
    if (this->FPivotTable) return;
    this->AddTextFieldDef(FieldDefs, this->FValueFieldName, this->FValueFieldSize, this->ExtraFieldCount() + 1);
}

template <class Base>
void TLumoValuesProviderOf<Base>::GetFieldData(Integer Index, TField* Field, Variant& Value) {
    auto* list = this->GetInstance();
    TText buffer;
    if (this->FPivotTable) {
        inherited::GetFieldData(Index, Field, Value);
    } else if (this->IsItemField(Field)) {
        Value = this->TextValue(list->NamePart(list->GetStringView(Index, buffer)));
    } else if (this->IsValueField(Field)) {
        Value = this->TextValue(list->ValuePart(list->GetStringView(Index, buffer)));
    } else {
        inherited::GetFieldData(Index, Field, Value);
    }
}

// Both parts are written as one line "name=value", whatever the line held: a line without a
// separator gets one.
template <class Base>
void TLumoValuesProviderOf<Base>::SetFieldData(Integer Index, TField* Field, const Variant& Value) {
    auto* list = this->GetInstance();
    const bool itemField = this->IsItemField(Field);
    if (this->FPivotTable || (!itemField && !this->IsValueField(Field))) {
        inherited::SetFieldData(Index, Field, Value);
        return;
    }
    TText text = this->ValueText(Value);
    TText buffer;
    auto line = list->GetStringView(Index, buffer);
    auto name = itemField ? text : list->NamePart(line);
    auto value = itemField ? list->ValuePart(line) : text;
    TText joined;
    joined.reserve(name.size() + 1 + value.size());
    joined.append(name).append(1, list->GetNameValueSeparator()).append(value);
    list->SetStrings(Index, joined);
}

template class TLumoValuesProviderOf<TLumoStringListProvider>;
template class TLumoValuesProviderOf<TLumoWideStringListProvider>;

}  // namespace lumo
